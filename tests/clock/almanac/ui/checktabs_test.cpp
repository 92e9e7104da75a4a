// The tabs "Код", "Расчет веса" and "Проверка Евро" of the window "Разное",
// on the offscreen platform.
#include "clock/almanac/ui/CheckTabs.h"
#include "clock/almanac/ui/MiscTabs.h"
#include "clock/almanac/ui/MiscWindow.h"
#include "clock/almanac/ui/Miscellany.h"
#include "tests/support/UiFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace vremix;
using namespace vremix::almanac;

namespace {

class CheckTabsTest : public test::UiFixture
{
protected:
    CheckTabsTest()
    {
        loadSettings();
        tabs.add(MiscTabs::EuroCheck, EuroCheckTab::caption(),
                 [this](ToolWindow &) { return new EuroCheckTab(prompts); });
        tabs.add(MiscTabs::TaxCode, TaxCodeTab::caption(),
                 [this](ToolWindow &) { return new TaxCodeTab(prompts); });
        tabs.add(MiscTabs::Weight, WeightTab::caption(),
                 [this](ToolWindow &) { return new WeightTab(u',', prompts); });
        misc = std::make_unique<Miscellany>(ctx, tools, tabs);
        menu.trigger(QStringLiteral("misc"));
        window = qobject_cast<MiscWindow *>(tools.find(MiscWindow::windowName()));
    }
    template <class T> T *tab() const { return window ? window->findChild<T *>() : nullptr; }
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    MiscTabs tabs;
    std::unique_ptr<Miscellany> misc;
    MiscWindow *window = nullptr;
};

TEST_F(CheckTabsTest, TaxCodeDecodesAsItIsTyped)
{
    ASSERT_TRUE(window);
    const QTabWidget *pages = window->findChild<QTabWidget *>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Код"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Проверка Евро"));

    auto *code = tab<TaxCodeTab>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->code()->text(), QStringLiteral("1234567890"));
    type(code->code(), QStringLiteral("3000012345"));
    EXPECT_EQ(code->birthDate()->date(), QDate(1982, 2, 19));
    EXPECT_EQ(code->memo()->toPlainText(),
              QStringLiteral("Пол женский.\n234 зарегистрированная с таким днем рождения."));

    // One digit less: the message, the date stays.
    QTest::keyClick(code->code(), Qt::Key_Backspace);
    EXPECT_EQ(code->memo()->toPlainText(), QStringLiteral("Введите 10 цифр кода"));
    EXPECT_EQ(code->birthDate()->date(), QDate(1982, 2, 19));
    // A letter where the date is read: the platform's error, memo cleared.
    type(code->code(), QStringLiteral("30a0012345"));
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("'30a00' is not a valid integer value"));
    EXPECT_TRUE(code->memo()->toPlainText().isEmpty());
}

TEST_F(CheckTabsTest, WeightAndEuro)
{
    auto *weight = tab<WeightTab>();
    ASSERT_TRUE(weight);
    type(weight->height(), QStringLiteral("180"));
    type(weight->age(), QStringLiteral("30"));
    type(weight->weight(), QStringLiteral("80"));
    weight->computeButton()->click();
    EXPECT_TRUE(weight->result()->toPlainText().startsWith(
        QStringLiteral("Идеальная масса для Вас : 75,00 кг.\nТекущее состояние:")));
    weight->female()->setChecked(true);
    type(weight->weight(), QStringLiteral("0"));
    weight->computeButton()->click();
    EXPECT_TRUE(weight->result()->toPlainText().contains(QStringLiteral("больше нуля")));
    type(weight->weight(), QStringLiteral("80.5"));
    weight->computeButton()->click();
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("'80.5' is not a valid floating point value"));

    auto *euro = tab<EuroCheckTab>();
    ASSERT_TRUE(euro);
    type(euro->letter(), QStringLiteral("z"));
    type(euro->digits(), QStringLiteral("99999990000"));
    euro->computeButton()->click();
    EXPECT_EQ(euro->result()->text(), QStringLiteral("Номер верный!"));
    type(euro->digits(), QStringLiteral("9999999000"));
    euro->computeButton()->click();
    EXPECT_EQ(euro->result()->text(), QStringLiteral("Введите букву и 11 цифр"));
}

} // namespace
