// The tabs "Код", "Расчет веса" and "Проверка Евро" of the window "Разное",
// on the offscreen platform.
#include "clock/almanac/ui/CheckTabs.h"
#include "clock/almanac/ui/MiscTabs.h"
#include "clock/almanac/ui/MiscWindow.h"
#include "clock/almanac/ui/Miscellany.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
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

// Fixture building a Разное window with three check tabs, added in an order unlike their places,
// and opening it from the menu.
class CheckTabsTest : public test::UiFixture
{
protected:
    CheckTabsTest()
    {
        loadSettings();
        // Each factory gets the tool window and builds its page on the fixture's prompts, so error
        // messages land in prompts.messages.
        tabs.add(MiscTabs::EuroCheck, EuroCheckTab::caption(),
                 [this](ToolWindow &) { return new EuroCheckTab(prompts); });
        tabs.add(MiscTabs::TaxCode, TaxCodeTab::caption(),
                 [this](ToolWindow &) { return new TaxCodeTab(prompts); });
        tabs.add(MiscTabs::Weight, WeightTab::caption(),
                 [this](ToolWindow &) { return new WeightTab(u',', prompts); });
        misc = std::make_unique<Miscellany>(ctx, tools, tabs);
        menu.trigger(QStringLiteral("misc"));
        // Null when the menu did not produce a MiscWindow; every test asserts before use.
        window = qobject_cast<MiscWindow *>(tools.find(MiscWindow::windowName()));
    }
    // First child of type T, or null when no window opened.
    template <class T> T *tab() const { return window ? window->findChild<T *>() : nullptr; }
    static void type(QLineEdit *field, const QString &text)
    {
        // Focus and select-all first, so the typed keys replace the whole text as a person's
        // typing would.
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
    // Tabs sit by their MiscTabs place: Код first and Проверка Евро third, though EuroCheck was
    // added first.
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Код"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Проверка Евро"));

    auto *code = tab<TaxCodeTab>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->code()->text(), QStringLiteral("1234567890"));
    // Ten digits at most.
    EXPECT_EQ(code->code()->maxLength(), 10);
    // The first text is decoded as the tab opens: day 12345 is 19.10.1933.
    EXPECT_EQ(code->birthDate()->date(), QDate(1933, 10, 19));
    EXPECT_EQ(code->memo()->toPlainText(),
              QStringLiteral("Пол мужской.\n789 зарегистрированый с таким днем рождения."));
    type(code->code(), QStringLiteral("3000012345"));
    // In 3000012345 the first five digits, 30000, give the date and digits seven to nine, 234, the
    // count in the memo; in 1234567890 they are 12345 and 789.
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
    // The male button is found by its object name and is checked from the start.
    const auto *male = weight->findChild<QRadioButton *>(QStringLiteral("male"));
    ASSERT_TRUE(male);
    EXPECT_TRUE(male->isChecked());
    EXPECT_FALSE(weight->female()->isChecked());
    // Height 180, age 30, weight 80 for a man; only the start of the result text is compared.
    type(weight->height(), QStringLiteral("180"));
    type(weight->age(), QStringLiteral("30"));
    type(weight->weight(), QStringLiteral("80"));
    weight->computeButton()->click();
    EXPECT_TRUE(weight->result()->toPlainText().startsWith(
        QStringLiteral("Идеальная масса для Вас : 75,00 кг.\nТекущее состояние:")));
    // A zero weight is reported inside the result box rather than by a prompt.
    weight->female()->setChecked(true);
    type(weight->weight(), QStringLiteral("0"));
    weight->computeButton()->click();
    EXPECT_TRUE(weight->result()->toPlainText().contains(QStringLiteral("больше нуля")));
    // A decimal point is refused through a prompt carrying the platform's floating point
    // conversion message.
    type(weight->weight(), QStringLiteral("80.5"));
    weight->computeButton()->click();
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("'80.5' is not a valid floating point value"));

    auto *euro = tab<EuroCheckTab>();
    ASSERT_TRUE(euro);
    // The digits field starts as eleven zeros.
    EXPECT_EQ(euro->digits()->text(), QStringLiteral("00000000000"));
    EXPECT_EQ(euro->letter()->maxLength(), 1);
    EXPECT_EQ(euro->digits()->maxLength(), 11);
    EXPECT_TRUE(euro->result()->isReadOnly());
    type(euro->letter(), QStringLiteral("z"));
    type(euro->digits(), QStringLiteral("99999990000"));
    // Letter z with 99999990000 is reported as a correct number.
    euro->computeButton()->click();
    EXPECT_EQ(euro->result()->text(), QStringLiteral("Номер верный!"));
    type(euro->digits(), QStringLiteral("9999999000"));
    // Ten digits: the result field asks for a letter and 11 digits.
    euro->computeButton()->click();
    EXPECT_EQ(euro->result()->text(), QStringLiteral("Введите букву и 11 цифр"));
}

} // namespace

#include "clock/almanac/ui/FontsTab.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {

// Returns the sample's visible text for either widget type; any other type gives a marker string
// that no expected text equals, so a mismatch shows a readable value.
QString sampleText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(w))
        return box->toPlainText();
    return QStringLiteral("<neither a label nor a text box>");
}

// The list gets the focus as the tab comes up, which makes its first name
// current; only a name picked by mouse or keys is chosen.
TEST(FontsTab, TheListTakingTheFocusChoosesNothing)
{
    FontsTab tab;
    tab.show();
    // hasFocus() is true only inside the active window, so the tab is made active before its list
    // is focused, and qWaitFor waits for the focus to arrive.
    QApplication::setActiveWindow(&tab);
    tab.fonts()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.fonts()->hasFocus(); }));
    ASSERT_TRUE(tab.fonts()->currentItem());
    // The focus made an item current, yet the name label still shows that nothing is chosen.
    EXPECT_EQ(tab.fontName()->text(), QStringLiteral("Не выбран"));
    ASSERT_GT(tab.fonts()->count(), 1);
    // Down moves the current row by key, which counts as a choice, so the name and the samples
    // follow.
    QTest::keyClick(tab.fonts(), Qt::Key_Down);
    ASSERT_TRUE(tab.fonts()->currentItem());
    EXPECT_EQ(tab.fontName()->text(), tab.fonts()->currentItem()->text());
    EXPECT_EQ(tab.sample(3)->font().family(), tab.fonts()->currentItem()->text());
}

// Each sample's kind, size, style and text, top to bottom: a typo or a swapped
// style shows here, not only when someone reads the tab.
TEST(FontsTab, TheSevenSamples)
{
    // The digits line closes samples 1 to 3.
    const QString digits = QStringLiteral("1234567890 +-*/=.,:;;?№()!?%$&@");
    const struct
    {
        bool label;
        int pixels;
        bool bold, italic;
        QString text;
    } cases[] = {
        {true, 19, false, false, QStringLiteral("Начертание кирилица")},
        {false, 16, false, false,
         QStringLiteral("Эх, взъярюсь, толкну флегматика: дал бы щец жарчайших, Пётр!\n"
                        "ЭХ, ВЗЪЯРЮСЬ, ТОЛКНУ ФЛЕГМАТИКА: ДАЛ БЫ ЩЕЦ ЖАРЧАЙШИХ, ПЁТР!\n") +
             digits},
        {false, 16, false, true, QStringLiteral("Начертание кирилица курсив\n") + digits},
        {false, 16, true, false, QStringLiteral("Начертание кирилица жирный\n") + digits},
        {true, 19, false, false, QStringLiteral("Outline Latin")},
        {false, 16, false, false,
         QStringLiteral("The quick brown fox jumps over a lazy dog.\n"
                        "THE QUICK BROWN FOX JUMPS OVER A \nLAZY DOG.")},
        {false, 16, true, true, QStringLiteral("The quick brown fox jumps over a lazy dog.")},
    };
    FontsTab tab;
    const auto *look = tab.findChild<QGroupBox *>(QStringLiteral("samples"));
    ASSERT_TRUE(look);
    EXPECT_EQ(look->title(), QStringLiteral("Начертание"));
    for (int i = 0; i < 7; ++i) {
        const auto &c = cases[i];
        const QWidget *w = tab.sample(i);
        EXPECT_EQ(w->parentWidget(), look) << i;
        // The label flag decides which widget type the sample must be.
        EXPECT_EQ(qobject_cast<const QLabel *>(w) != nullptr, c.label) << i;
        EXPECT_EQ(sampleText(w), c.text) << i;
        EXPECT_EQ(w->font().pixelSize(), c.pixels) << i;
        EXPECT_EQ(w->font().bold(), c.bold) << i;
        EXPECT_EQ(w->font().italic(), c.italic) << i;
        // The boxes are there to type into.
        if (const auto *box = qobject_cast<const QPlainTextEdit *>(w)) {
            EXPECT_FALSE(box->isReadOnly()) << i;
        }
    }
    // The chosen name is shown in its own fixed font: Arial, 21 pixels, bold.
    const QFont name = tab.fontName()->font();
    EXPECT_EQ(name.family(), QStringLiteral("Arial"));
    EXPECT_EQ(name.pixelSize(), 21);
    EXPECT_TRUE(name.bold());
}

// A chosen font goes to every sample, each keeping its size and style.
TEST(FontsTab, ChosenFamilyKeepsEachSamplesSizeAndStyle)
{
    FontsTab tab;
    EXPECT_EQ(tab.fontName()->text(), QStringLiteral("Не выбран"));
    // One list entry per family the font database reports.
    EXPECT_EQ(tab.fonts()->count(), QFontDatabase::families().size());
    ASSERT_GT(tab.fonts()->count(), 0);
    // Fonts before the choice, to compare size and style afterwards.
    std::array<QFont, 7> before;
    for (int i = 0; i < 7; ++i)
        before[size_t(i)] = tab.sample(i)->font();
    const QString family = tab.fonts()->item(tab.fonts()->count() - 1)->text();
    // Setting the row directly also counts as a choice.
    tab.fonts()->setCurrentRow(tab.fonts()->count() - 1);
    EXPECT_EQ(tab.fontName()->text(), family);
    for (int i = 0; i < 7; ++i) {
        const QFont f = tab.sample(i)->font();
        EXPECT_EQ(f.family(), family) << i;
        EXPECT_EQ(f.pixelSize(), before[size_t(i)].pixelSize()) << i;
        EXPECT_EQ(f.bold(), before[size_t(i)].bold()) << i;
        EXPECT_EQ(f.italic(), before[size_t(i)].italic()) << i;
    }
    // Absolute values, so sizes that changed both before and after the choice would still be
    // caught.
    EXPECT_EQ(tab.sample(0)->font().pixelSize(), 19);
    EXPECT_EQ(tab.sample(1)->font().pixelSize(), 16);
    EXPECT_TRUE(tab.sample(2)->font().italic());
    EXPECT_TRUE(tab.sample(6)->font().bold() && tab.sample(6)->font().italic());
}

} // namespace
