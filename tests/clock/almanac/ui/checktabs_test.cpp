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

#include "clock/almanac/ui/FontsTab.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>

namespace {

// A chosen font goes to every sample, each keeping its size and style.
TEST(FontsTab, ChosenFamilyKeepsEachSamplesSizeAndStyle)
{
    FontsTab tab;
    EXPECT_EQ(tab.fontName()->text(), QStringLiteral("Не выбран"));
    EXPECT_EQ(tab.fonts()->count(), QFontDatabase::families().size());
    ASSERT_GT(tab.fonts()->count(), 0);
    std::array<QFont, 7> before;
    for (int i = 0; i < 7; ++i)
        before[size_t(i)] = tab.sample(i)->font();
    const QString family = tab.fonts()->item(tab.fonts()->count() - 1)->text();
    tab.fonts()->setCurrentRow(tab.fonts()->count() - 1);
    EXPECT_EQ(tab.fontName()->text(), family);
    for (int i = 0; i < 7; ++i) {
        const QFont f = tab.sample(i)->font();
        EXPECT_EQ(f.family(), family) << i;
        EXPECT_EQ(f.pixelSize(), before[size_t(i)].pixelSize()) << i;
        EXPECT_EQ(f.bold(), before[size_t(i)].bold()) << i;
        EXPECT_EQ(f.italic(), before[size_t(i)].italic()) << i;
    }
    EXPECT_EQ(tab.sample(0)->font().pixelSize(), 19);
    EXPECT_EQ(tab.sample(1)->font().pixelSize(), 16);
    EXPECT_TRUE(tab.sample(2)->font().italic());
    EXPECT_TRUE(tab.sample(6)->font().bold() && tab.sample(6)->font().italic());
}

} // namespace
