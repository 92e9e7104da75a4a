// The window "Разное" from the clock's menu, and its tab "Солнце, луна", on
// the offscreen platform.
#include "clock/almanac/ui/MiscTabs.h"
#include "clock/almanac/ui/MiscWindow.h"
#include "clock/almanac/ui/Miscellany.h"
#include "clock/almanac/ui/SunAndMoon.h"
#include "clock/almanac/ui/SunMoonTab.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/skins/SkinLibrary.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

using namespace vremix;
using namespace vremix::almanac;
using namespace Qt::StringLiterals;

namespace {

// Fixture for Разное: assemble() wires the Sun and Moon tab as the program does, while other tests
// add their own pages before building Miscellany.
class MiscWindowTest : public test::UiFixture
{
protected:
    // The program's assembly: the Sun and Moon's tab, then the window.
    void assemble()
    {
        // The help callback records each reported topic number.
        sunMoon = std::make_unique<SunAndMoon>(ctx, [this](int t) { helpTopics << t; });
        tabs.add(MiscTabs::SunMoon, SunMoonTab::caption(),
                 [this](ToolWindow &w) { return sunMoon->makePage(w); });
        misc = std::make_unique<Miscellany>(ctx, tools, tabs);
    }
    MiscWindow *open()
    {
        // Triggering while a window is open returns that same window.
        menu.trigger(QStringLiteral("misc"));
        return qobject_cast<MiscWindow *>(tools.find(MiscWindow::windowName()));
    }
    SunMoonTab *openTab()
    {
        MiscWindow *w = open();
        return w ? w->findChild<SunMoonTab *>() : nullptr;
    }
    static void type(QLineEdit *field, const QString &text)
    {
        // Cleared first, then typed key by key, so the field ends holding exactly the given text.
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Texts go to latitude degrees, latitude minutes, longitude degrees, longitude minutes and
    // zone, in that order; the list needs at least five entries.
    static void place(SunMoonTab *tab, const QStringList &texts)
    {
        const std::array<QLineEdit *, 5> fields = {tab->latitudeDegrees(), tab->latitudeMinutes(),
                                                   tab->longitudeDegrees(), tab->longitudeMinutes(),
                                                   tab->zone()};
        for (size_t i = 0; i < fields.size(); ++i)
            type(fields[i], texts[qsizetype(i)]);
    }
    // The settings file is CP1251 and is decoded before comparing.
    QString settingsText() const { return fromCp1251(test::readAll(settingsFile())); }

    MiscTabs tabs;
    QList<int> helpTopics;
    std::unique_ptr<SunAndMoon> sunMoon;
    std::unique_ptr<Miscellany> misc;
};

QStringList captions(const QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

TEST_F(MiscWindowTest, TabsTakeTheirPlacesWhateverTheOrderTheyCameIn)
{
    loadSettings();
    // Contributed out of order, two of them at one place.
    const std::pair<int, const char16_t *> contributed[] = {
        {MiscTabs::Wallpaper, u"Обои"},
        {MiscTabs::Weight, u"Расчет веса"},
        {MiscTabs::SunMoon, u"Солнце, луна"},
        {MiscTabs::Fonts, u"Шрифты"},
        {MiscTabs::TaxCode, u"Код"},
        {MiscTabs::Encryption, u"Шифрование/CRC"},
        {MiscTabs::EuroCheck, u"Проверка Евро"},
        {MiscTabs::Fonts, u"Шрифты 2"},
    };
    QList<ToolWindow *> madeFor;
    // Each factory records the window it got and returns a label carrying its caption, so that
    // pages and tabs can be matched.
    for (const auto &[placeNo, caption] : contributed) {
        const QString text = QString::fromUtf16(caption);
        tabs.add(placeNo, text, [text, &madeFor](ToolWindow &w) {
            madeFor << &w;
            return new QLabel(text);
        });
    }
    // Building Miscellany binds the "misc" menu entry.
    misc = std::make_unique<Miscellany>(ctx, tools, tabs);
    EXPECT_TRUE(menu.isBound(QStringLiteral("misc")));

    MiscWindow *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Разное"));
    // Sorted by MiscTabs place; the two Fonts pages keep the order they were added in.
    EXPECT_EQ(captions(w->tabs()),
              (QStringList{u"Солнце, луна"_s, u"Код"_s, u"Расчет веса"_s, u"Проверка Евро"_s,
                           u"Шифрование/CRC"_s, u"Шрифты"_s, u"Шрифты 2"_s, u"Обои"_s}));
    for (int i = 0; i < w->tabs()->count(); ++i)
        EXPECT_EQ(qobject_cast<QLabel *>(w->tabs()->widget(i))->text(), w->tabs()->tabText(i));
    // One page per contribution, every one made for this window.
    EXPECT_EQ(madeFor.size(), 8);
    EXPECT_EQ(madeFor.count(w), 8);

    // One window at a time; a closed one is released and the next opening
    // makes every page afresh.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(madeFor.size(), 8);
    w->close();
    // Closing queues the window for release; firing the release timer frees it.
    EXPECT_EQ(tools.pendingCount(), 1);
    test::fire(tools.releaseTimer());
    MiscWindow *again = open();
    ASSERT_TRUE(again);
    // The fresh window made all eight pages again.
    EXPECT_EQ(madeFor.size(), 16);
}

TEST_F(MiscWindowTest, TheSunAndMoonTabOpensOnTheStoredPlaceAndToday)
{
    loadSettings(QStringLiteral("[Настройки]\r\nШирота_градусы=45\r\nШирота_минуты=43\r\n"
                                "Долгота_градусы=33\r\nРазница_с_Гринвичем=+3\r\n"));
    assemble();
    MiscWindow *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(captions(w->tabs()), QStringList{u"Солнце, луна"_s});
    auto *tab = w->findChild<SunMoonTab *>();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->latitudeDegrees()->text(), u"45"_s);
    EXPECT_EQ(tab->latitudeMinutes()->text(), u"43"_s);
    EXPECT_EQ(tab->longitudeDegrees()->text(), u"33"_s);
    EXPECT_EQ(tab->longitudeMinutes()->text(), u"0"_s); // missing key
    EXPECT_EQ(tab->zone()->text(), u"+3"_s);
    // The fixture's today, 14.12.2026.
    EXPECT_EQ(tab->date()->date(), QDate(2026, 12, 14));
    // The boxes a person finds them by.
    for (const char16_t *title : {u"Координаты места рассчета", u"Широта", u"Долгота", u"Дата",
                                  u"Разница с Гринвичем", u"Солнце", u"Луна"}) {
        bool found = false;
        for (const QGroupBox *box : tab->findChildren<QGroupBox *>())
            found = found || box->title() == QString::fromUtf16(title);
        EXPECT_TRUE(found) << QString::fromUtf16(title).toStdString();
    }
    // Nothing is computed before "Считать".
    EXPECT_TRUE(tab->sun()->toPlainText().isEmpty());
    EXPECT_TRUE(tab->sun()->isReadOnly());
    // One slider step per lunar day, 1 to 30.
    EXPECT_EQ(tab->slider()->minimum(), 1);
    EXPECT_EQ(tab->slider()->maximum(), 30);
    EXPECT_EQ(tab->newMoon()->text().trimmed(), QString());
    EXPECT_TRUE(tab->newMoon()->isReadOnly());
    const QFont memo = tab->sun()->font();
    EXPECT_EQ(memo.family(), u"Arial"_s);
    EXPECT_EQ(memo.pixelSize(), 19);
    EXPECT_TRUE(memo.bold() && memo.italic());

    QTest::mouseClick(test::findButton(tab, u"Help"_s), Qt::LeftButton);
    // Help reports topic 28.
    EXPECT_EQ(helpTopics, QList<int>{28});
}

TEST_F(MiscWindowTest, ComputesTheSunAndTheMoon)
{
    loadSettings();
    assemble();
    SunMoonTab *tab = openTab();
    ASSERT_TRUE(tab);
    place(tab, {u"45"_s, u"43"_s, u"33"_s, u"52"_s, u"3"_s});
    QTest::mouseClick(test::findButton(tab, u"Считать"_s), Qt::LeftButton);
    EXPECT_EQ(tab->sun()->toPlainText(), u"Время восхода солнца 8 ч. 18 мин.\n"
                                         u"Время захода солнца 16 ч. 59 мин.\n"
                                         u"Долгота дня 8 ч. 41 мин."_s);
    // Day 5 is 14 minus 9, the days since the new moon on 09.12.2026.
    EXPECT_EQ(tab->slider()->value(), 5);
    EXPECT_EQ(tab->slider()->toolTip(), u"Текущий лунный день 5"_s);
    EXPECT_EQ(tab->newMoon()->date(), QDate(2026, 12, 9));
    EXPECT_EQ(tab->fullMoon()->date(), QDate(2026, 12, 24));
    EXPECT_EQ(tab->nextNewMoon()->date(), QDate(2027, 1, 8));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A polar night early in a year with Y mod 19 = 0: one line, the tip with
    // the day before the first, the slider at its end. Enter in a field
    // computes as the button does.
    tab->date()->setDate(QDate(2014, 1, 1));
    type(tab->latitudeDegrees(), u"70"_s);
    QTest::keyClick(tab->latitudeDegrees(), Qt::Key_Return);
    EXPECT_EQ(tab->sun()->toPlainText(), u"Солнце не всходит"_s);
    EXPECT_EQ(tab->slider()->value(), 1);
    // The same count for 01.01.2014 against the new moon on 02.01.2014 gives -1; the slider,
    // limited to 1..30, shows 1.
    EXPECT_EQ(tab->slider()->toolTip(), u"Текущий лунный день -1"_s);
    EXPECT_EQ(tab->newMoon()->date(), QDate(2014, 1, 2));
    EXPECT_EQ(tab->fullMoon()->date(), QDate(2014, 1, 17));
    EXPECT_EQ(tab->nextNewMoon()->date(), QDate(2014, 2, 1));
}

TEST_F(MiscWindowTest, AFieldWithoutANumberLeavesTheResultsAsTheyWere)
{
    loadSettings();
    assemble();
    SunMoonTab *tab = openTab();
    ASSERT_TRUE(tab);
    place(tab, {u"45"_s, u"43"_s, u"33"_s, u"52"_s, u"3"_s});
    QTest::mouseClick(test::findButton(tab, u"Считать"_s), Qt::LeftButton);
    const QString before = tab->sun()->toPlainText();
    ASSERT_FALSE(before.isEmpty());

    // The reader's decimal comma is a number; the point is not.
    tab->date()->setDate(QDate(2027, 6, 1));
    type(tab->zone(), u"3.5"_s);
    QTest::mouseClick(test::findButton(tab, u"Считать"_s), Qt::LeftButton);
    // Only the conversion error is shown.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, u"'3.5' is not a valid floating point value"_s);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    // Sun text, slider and new moon keep the 14.12.2026 results although the date moved to
    // 01.06.2027.
    EXPECT_EQ(tab->sun()->toPlainText(), before);
    EXPECT_EQ(tab->slider()->value(), 5);
    EXPECT_EQ(tab->newMoon()->date(), QDate(2026, 12, 9));

    type(tab->zone(), u"3,5"_s);
    QTest::mouseClick(test::findButton(tab, u"Считать"_s), Qt::LeftButton);
    // The comma is accepted: no new message, and the results are computed afresh.
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_NE(tab->sun()->toPlainText(), before);
}

TEST_F(MiscWindowTest, ClosingKeepsThePlaceAsTyped)
{
    loadSettings(QStringLiteral("[Настройки]\r\nСлева=10\r\n"));
    assemble();
    MiscWindow *w = open();
    ASSERT_TRUE(w);
    auto *tab = w->findChild<SunMoonTab *>();
    // Values are taken as typed, letters and an empty zone included.
    place(tab, {u"-33"_s, u"52"_s, u"18,4"_s, u"abc"_s, u""_s});
    // Nothing reaches the file before the window closes.
    EXPECT_FALSE(settingsText().contains(u"Широта"_s));
    w->close();
    // The existing Слева key stays first; the five place keys follow in field order, exactly as
    // typed.
    EXPECT_EQ(settingsText(), u"[Настройки]\r\nСлева=10\r\nШирота_градусы=-33\r\n"
                              u"Широта_минуты=52\r\nДолгота_градусы=18,4\r\n"
                              u"Долгота_минуты=abc\r\nРазница_с_Гринвичем=\r\n"_s);

    // A settings save keeps them, and the next opening shows them.
    ASSERT_TRUE(store.save());
    test::fire(tools.releaseTimer());
    tab = openTab();
    ASSERT_TRUE(tab);
    // The empty zone is read back as a null QString.
    EXPECT_EQ(tab->location(), (Location{u"-33"_s, u"52"_s, u"18,4"_s, u"abc"_s, QString()}));
}

// A page's buttons keep their whole captions under every skin, also in a row
// beside a field that takes all the room it can get: the page is polished
// once more when it moves into the tabs.
TEST_F(MiscWindowTest, PageButtonsKeepTheirCaptionsUnderEverySkin)
{
    loadSettings();
    // The page copies the encryption tab's layout: two buttons with long captions in a grid beside
    // a text box that stretches and is at least 600 wide.
    tabs.add(MiscTabs::Encryption, u"Шифрование/CRC"_s, [](ToolWindow &) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout;
        grid->addWidget(new QPushButton(u"ДЕшифруем  Triple DES"_s), 0, 0);
        grid->addWidget(new QPushButton(u"Дешифруем  Rijndael"_s), 0, 1);
        auto *wide = new QPlainTextEdit;
        wide->setMinimumWidth(600);
        auto *row = new QHBoxLayout(page);
        row->addLayout(grid);
        row->addWidget(wide, 1);
        return page;
    });
    misc = std::make_unique<Miscellany>(ctx, tools, tabs);
    const SkinLibrary skins{QString()};
    ASSERT_FALSE(skins.names().isEmpty());
    for (const QString &name : skins.names()) {
        SCOPED_TRACE(name.toStdString());
        // Each skin's style sheet goes on the whole application before the window opens.
        qApp->setStyleSheet(skins.find(name)->styleSheet);
        MiscWindow *w = open();
        ASSERT_TRUE(w);
        w->show();
        // Handles pending events so layout and polish finish before measuring.
        QTest::qWait(0);
        const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 2);
        for (const QPushButton *b : buttons)
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        w->close();
        // Releases the window so that the next skin gets a fresh one.
        test::fire(tools.releaseTimer());
    }
    // Resets the style sheet so later tests run unstyled.
    qApp->setStyleSheet(QString());
}
