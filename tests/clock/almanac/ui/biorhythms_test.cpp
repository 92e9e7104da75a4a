// The window "Биоритмы" from the clock's menu, on the offscreen platform.
#include "clock/almanac/ui/BiorhythmChart.h"
#include "clock/almanac/ui/Biorhythms.h"
#include "clock/almanac/ui/BiorhythmsWindow.h"
#include "common/IniFile.h"
#include "tests/support/UiFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vremix;
using namespace vremix::almanac;
using test::findButton;

namespace {

// Fixture holding one Biorhythms feature per test; each open() loads settings into the fixture's
// store, fires the menu entry and looks the window up by name, so what the window shows depends on
// the settings loaded just before.
class BiorhythmsTest : public test::UiFixture
{
protected:
    // Opens the window from the menu on Monday 14 December 2026.
    BiorhythmsWindow *open(const QString &settings = QString())
    {
        // Settings go into the store before the menu fires, so the window that the trigger builds
        // reads them.
        loadSettings(settings);
        if (!feature)
            feature = std::make_unique<Biorhythms>(ctx, tools, [this](int t) { helpTopics << t; });
        menu.trigger(QStringLiteral("biorhythms"));
        // qobject_cast yields null when no tool window has that name or it is of another type,
        // which the ASSERT_TRUE after each call catches.
        return qobject_cast<BiorhythmsWindow *>(tools.find(BiorhythmsWindow::windowName()));
    }

    // Every text field of a column, top to bottom.
    static QStringList texts(const BiorhythmsWindow::Column &c)
    {
        // Same order as kBorn1976 and the other expected lists: the year's kind, zodiac sign,
        // druid tree, Chinese colour and animal, years lived, days lived.
        return {c.year->text(),          c.zodiac->text(),        c.druid->text(),
                c.chineseColour->text(), c.chineseAnimal->text(), c.yearsLived->text(),
                c.daysLived->text()};
    }

    // The chart both people's passes give, the first person's first.
    static QImage expectedChart(qint64 first, qint64 second, bool refined)
    {
        // The passes are painted in turn onto one image, so where curves cross the second person's
        // pixels lie on top; the third argument is true only for the first person's pass.
        QImage image = newChartImage();
        paintChartPass(image, chartPass(first, refined, true));
        paintChartPass(image, chartPass(second, refined, false));
        return image;
    }

    // Help topics in the order the feature reported them.
    QList<int> helpTopics;
    std::unique_ptr<Biorhythms> feature;
};

// Fields for a birth on 28.09.1976 seen on 14.12.2026: 50 years to 28.09.2026 with 12 leap days
// make 18262 days, plus 77 to 14 December gives 18339; 50,21 agrees with 18339 / 365.25 to two
// places, written with a decimal comma.
const QStringList kBorn1976 = {QStringLiteral("Високосный"), QStringLiteral("Весы (Воздух)"),
                               QStringLiteral("Орешник"),    QStringLiteral("Желтого(ой)"),
                               QStringLiteral("Дракона"),    QStringLiteral("50,21"),
                               QStringLiteral("18339")};

} // namespace

TEST_F(BiorhythmsTest, OpensWithTheKeptDatesAndTodaysWeek)
{
    // Дата_память12 is the first person's second memory slot; Дата_память23 holds text that is not
    // a date, so the second person's third slot shows the default date like the others.
    BiorhythmsWindow *w = open(
        QStringLiteral("[Настройки]\r\nДата_рождения2=01.01.2000\r\nДата_память12=09.05.1985\r\n"
                       "Дата_память23=неделю назад\r\n"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Биоритмы"));
    EXPECT_TRUE(w->isVisible());

    // The first person has the default birth date, the second the kept one.
    EXPECT_EQ(w->column(0).birth->date(), QDate(1976, 9, 28));
    EXPECT_EQ(texts(w->column(0)), kBorn1976);
    EXPECT_EQ(w->column(1).birth->date(), QDate(2000, 1, 1));
    EXPECT_EQ(
        texts(w->column(1)),
        (QStringList{QStringLiteral("Високосный"), QStringLiteral("Козерог (Земля)"),
                     QStringLiteral("Яблоня"), QStringLiteral("Чёрного(ой)"),
                     QStringLiteral("Дракона"), QStringLiteral("26,95"), QStringLiteral("9844")}));
    EXPECT_FALSE(w->linkBox()->isChecked());
    EXPECT_FALSE(w->refinedBox()->isChecked());

    // Rows are people, columns are memory slots; only the first person's second slot has a kept
    // date, and every other slot falls back to 28.09.1976.
    const char *captions[2][3] = {{"28.09.1976", "09.05.1985", "28.09.1976"},
                                  {"28.09.1976", "28.09.1976", "28.09.1976"}};
    for (int person = 0; person < 2; ++person) {
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(w->column(person).memory[slot]->text(),
                      QString::fromLatin1(captions[person][slot]))
                << person << slot;
    }

    // The week from today: the picker under day 0, the dates under days 1..6.
    EXPECT_EQ(w->chartDate()->date(), QDate(2026, 12, 14));
    // Day N reads 14 + N December, so the labels run 15.12.2026 to 20.12.2026.
    for (int day = 1; day <= 6; ++day)
        EXPECT_EQ(w->dateLabel(day)->text(), QStringLiteral("%1.12.2026").arg(14 + day));
    // Plain periods, with 18339 days for the first person and 9844 for the second, born
    // 01.01.2000.
    EXPECT_EQ(w->chart(), expectedChart(18339, 9844, false));
    // The view shows exactly the image chart() returns; the pixmap is converted so that both
    // images compare in one format.
    EXPECT_EQ(w->chartView()->pixmap().toImage().convertToFormat(QImage::Format_RGB32), w->chart());
}

TEST_F(BiorhythmsTest, TheDatesStandUnderTheirDaysWithoutTouching)
{
    BiorhythmsWindow *w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // A child's rectangle in window coordinates, so that widgets from different layouts can be
    // compared.
    const auto rect = [w](const QWidget *c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    const int chartLeft = rect(w->chartView()).left();
    // The picker covers the first day's point.
    const QRect picker = rect(w->chartDate());
    EXPECT_LE(picker.left(), chartLeft + 42);
    EXPECT_GE(picker.right(), chartLeft + 42);
    QRect previous = picker;
    for (int day = 1; day <= 6; ++day) {
        const QRect r = rect(w->dateLabel(day));
        // Each date starts strictly right of the widget before it, the picker for day 1, so
        // neighbours never touch.
        EXPECT_GT(r.left(), previous.right()) << day;
        // Centred on its day's point within one pixel: day 3, for example, lies at chartLeft + 42
        // + 255.
        EXPECT_NEAR(r.center().x(), chartLeft + 42 + 85 * day, 1) << day;
        // At least as wide as its text asks for, so no date is cut.
        EXPECT_GE(r.width(), w->dateLabel(day)->sizeHint().width()) << day;
        previous = r;
    }
}

TEST_F(BiorhythmsTest, ChartDateAndRefinedPeriodsRedrawAndRecount)
{
    BiorhythmsWindow *w = open(QStringLiteral("[Настройки]\r\nДата_рождения2=01.01.2000\r\n"));
    ASSERT_TRUE(w);
    // Ticking the box redraws at once; nothing else has to be pressed.
    w->refinedBox()->click();
    EXPECT_EQ(w->chart(), expectedChart(18339, 9844, true));
    EXPECT_EQ(texts(w->column(0)), kBorn1976); // the fields do not depend on it

    // From 14.12.2026 to 01.01.2027 is 18 days, so both counts grow by 18: 18339 to 18357 and 9844
    // to 9862.
    w->chartDate()->setDate(QDate(2027, 1, 1));
    EXPECT_EQ(w->chart(), expectedChart(18357, 9862, true));
    EXPECT_EQ(w->column(0).daysLived->text(), QStringLiteral("18357"));
    // 9862 / 365.25 is about 27.0007, which shows as a plain 27 with no decimals.
    EXPECT_EQ(w->column(1).yearsLived->text(), QStringLiteral("27"));
    EXPECT_EQ(w->dateLabel(1)->text(), QStringLiteral("02.01.2027"));
    EXPECT_EQ(w->dateLabel(6)->text(), QStringLiteral("07.01.2027"));

    // A birth date after the chart date: negative time lived, still drawn.
    w->column(0).birth->setDate(QDate(2027, 3, 18));
    // From 01.01.2027 to 18.03.2027 is 31 + 28 + 17 = 76 days, hence -76, and -76 / 365.25 ≈
    // -0.208 gives -0,21.
    EXPECT_EQ(w->column(0).daysLived->text(), QStringLiteral("-76"));
    EXPECT_EQ(w->column(0).yearsLived->text(), QStringLiteral("-0,21"));
    EXPECT_EQ(w->chart(), expectedChart(-76, 9862, true));

    // Born on the chart date: the curves start on the zero line.
    w->column(0).birth->setDate(QDate(2027, 1, 1));
    w->column(1).birth->setDate(QDate(2027, 1, 1));
    EXPECT_EQ(w->column(0).daysLived->text(), QStringLiteral("0"));
    // Day 0 is at x 42 and the chart is 200 pixels high; a red pixel at y 100 and a white one 5
    // pixels above show a curve starting there.
    EXPECT_EQ(QColor(w->chart().pixel(42, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(w->chart().pixel(42, 95)), QColor(Qt::white));
}

TEST_F(BiorhythmsTest, WhileLinkedTheSecondPersonFollowsTheFirst)
{
    // Биосвязь=1 ticks the link box; Дата_память21 gives the second person's first slot 09.05.1985
    // for the recall below.
    BiorhythmsWindow *w = open(QStringLiteral(
        "[Настройки]\r\nДата_рождения2=01.01.2000\r\nБиосвязь=1\r\nДата_память21=09.05.1985\r\n"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->linkBox()->isChecked());
    // Ticked but untouched: each person keeps the kept date.
    EXPECT_EQ(w->column(1).birth->date(), QDate(2000, 1, 1));

    // While linked, a change to the first person's date is copied to the second.
    w->column(0).birth->setDate(QDate(1990, 2, 1));
    EXPECT_EQ(w->column(1).birth->date(), QDate(1990, 2, 1));
    EXPECT_EQ(texts(w->column(1)), texts(w->column(0)));
    EXPECT_EQ(w->column(0).zodiac->text(), QStringLiteral("Водолей (Воздух)"));
    // The thin curves lie exactly on the thick ones.
    EXPECT_EQ(w->chart(), expectedChart(13465, 13465, false));

    // A date chosen or recalled for the second person is undone at once.
    w->column(1).birth->setDate(QDate(2010, 6, 6));
    EXPECT_EQ(w->column(1).birth->date(), QDate(1990, 2, 1));
    // Recalling the second person's first slot, 09.05.1985, would change the date, but the link
    // puts it back.
    w->column(1).memory[0]->click();
    EXPECT_EQ(w->column(1).birth->date(), QDate(1990, 2, 1));
    EXPECT_EQ(texts(w->column(1)), texts(w->column(0)));

    // Unlinked, the second person goes their own way.
    w->linkBox()->click();
    // With the link off the slot applies: 09.05.1985 to 14.12.2026 is 15194 days.
    w->column(1).memory[0]->click();
    EXPECT_EQ(w->column(1).birth->date(), QDate(1985, 5, 9));
    EXPECT_EQ(w->column(1).daysLived->text(), QStringLiteral("15194"));
    EXPECT_EQ(w->column(0).birth->date(), QDate(1990, 2, 1));
    EXPECT_EQ(w->chart(), expectedChart(13465, 15194, false));

    // "==>" copies the first person's date over, linked or not.
    findButton(w, QStringLiteral("==>"))->click();
    EXPECT_EQ(w->column(1).birth->date(), QDate(1990, 2, 1));
    EXPECT_EQ(texts(w->column(1)), texts(w->column(0)));
    // Even when the date is the same the columns are filled again.
    w->column(1).daysLived->clear();
    findButton(w, QStringLiteral("==>"))->click();
    EXPECT_EQ(w->column(1).daysLived->text(), QStringLiteral("13465"));
}

TEST_F(BiorhythmsTest, RememberedDatesAreRecalledAndKeptWithTheRest)
{
    BiorhythmsWindow *w = open();
    ASSERT_TRUE(w);
    w->column(0).birth->setDate(QDate(1985, 5, 9));
    // Storing into the first person's second slot leaves the second person's matching slot at the
    // default.
    w->column(0).remember[1]->click();
    EXPECT_EQ(w->column(0).memory[1]->text(), QStringLiteral("09.05.1985"));
    EXPECT_EQ(w->column(1).memory[1]->text(), QStringLiteral("28.09.1976"));

    w->column(1).birth->setDate(QDate(2024, 2, 29));
    w->column(1).remember[2]->click();
    EXPECT_EQ(w->column(1).memory[2]->text(), QStringLiteral("29.02.2024"));
    EXPECT_EQ(w->column(1).druid->text(), QStringLiteral("Сосна"));
    EXPECT_EQ(w->column(1).zodiac->text(), QStringLiteral("Рыбы (Вода)"));

    // Recalling puts the date back into the picker and recounts.
    w->column(0).birth->setDate(QDate(2001, 1, 1));
    w->column(0).memory[1]->click();
    EXPECT_EQ(w->column(0).birth->date(), QDate(1985, 5, 9));
    EXPECT_EQ(w->column(0).daysLived->text(), QStringLiteral("15194"));
    // 15194 days from 09.05.1985; the second person's 1019 runs from 29.02.2024, with 730 days to
    // 28.02.2026 plus 289 to 14.12.2026.
    EXPECT_EQ(w->chart(), expectedChart(15194, 1019, false));

    // Ticks the link, so the file written below holds Биосвязь=1.
    w->linkBox()->click();
    findButton(w, QStringLiteral("Help"))->click();
    // Help reports topic 12 through the feature's callback.
    EXPECT_EQ(helpTopics, QList<int>{12});

    // Nothing is written while the window is open; closing writes every key.
    EXPECT_FALSE(QFile::exists(settingsFile()));
    w->close();
    // Keys come in a fixed order: both birth dates, the link, then the six slots by person and
    // slot number; slots never stored keep the default date.
    EXPECT_EQ(fromCp1251(test::readAll(settingsFile())),
              QStringLiteral("[Настройки]\r\nДата_рождения=09.05.1985\r\n"
                             "Дата_рождения2=29.02.2024\r\nБиосвязь=1\r\n"
                             "Дата_память11=28.09.1976\r\nДата_память12=09.05.1985\r\n"
                             "Дата_память13=28.09.1976\r\nДата_память21=28.09.1976\r\n"
                             "Дата_память22=28.09.1976\r\nДата_память23=29.02.2024\r\n"));

    // The next opening is a fresh window that reads the file as it is then.
    IniFile ini(settingsFile());
    // The file is edited between openings, so the next window must read the first birth date as
    // 23.09.1990 while every other key stays as it was written on close.
    ini.writeString(u"Настройки", u"Дата_рождения", QStringLiteral("23.09.1990"));
    ASSERT_TRUE(ini.save());
    BiorhythmsWindow *again = open();
    ASSERT_TRUE(again);
    // A closed window is not reused.
    EXPECT_NE(again, w);
    EXPECT_EQ(again->column(0).druid->text(), QStringLiteral("Маслина"));
    EXPECT_EQ(again->column(1).birth->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(again->linkBox()->isChecked());
    // The chart date is never kept and comes back as today.
    EXPECT_EQ(again->chartDate()->date(), QDate(2026, 12, 14));
}

TEST_F(BiorhythmsTest, ControlsCarryTheirCaptionsForPeopleAndScreenReaders)
{
    BiorhythmsWindow *w = open();
    ASSERT_TRUE(w);
    QStringList titles;
    for (const QGroupBox *box : w->findChildren<QGroupBox *>())
        titles << box->title();
    // Each column has its own copy of these boxes, hence two of each; titles are compared exactly,
    // trailing space included.
    for (const char *title : {"Год", "По Зодиаку ", "По гороскопу друидов",
                              "По китайскому календарю", "Лет прожито", "Дней прожито", "Память"})
        EXPECT_EQ(titles.count(QString::fromUtf8(title)), 2) << title;
    EXPECT_EQ(titles.count(QStringLiteral("Биоритмы")), 1);

    QStringList labels;
    for (const QLabel *l : w->findChildren<QLabel *>())
        labels << l->text();
    for (const char *text : {"Дата рождения:", "Толстые линии", "Тонкие линии", "Здоровье",
                             "Эмоции", "Интелект", "Интуиция"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    int rememberButtons = 0;
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        rememberButtons += b->text() == QStringLiteral("Запомнить") ? 1 : 0;
    // Three remember buttons for each of the two people.
    EXPECT_EQ(rememberButtons, 6);
    EXPECT_EQ(w->linkBox()->text(), QStringLiteral("Связать ->"));
    EXPECT_EQ(w->refinedBox()->text(), QStringLiteral("Уточненные"));
    EXPECT_TRUE(w->column(0).year->isReadOnly());
    // The two columns' fields get different accessible names, so a screen reader tells them apart.
    EXPECT_NE(w->column(0).year->accessibleName(), w->column(1).year->accessibleName());
    EXPECT_EQ(w->chartView()->size(), QSize(600, 200));

    // A slot is read out by the date it holds.
    EXPECT_EQ(w->column(1).memory[2]->accessibleName(), QStringLiteral("28.09.1976"));
    w->column(1).birth->setDate(QDate(2001, 3, 7));
    w->column(1).remember[2]->click();
    // Remembering a new date renames the slot to that date.
    EXPECT_EQ(w->column(1).memory[2]->accessibleName(), QStringLiteral("07.03.2001"));

    // Tab goes along the top row from left to right.
    QStringList visited;
    // Walks the focus chain from the first birth picker, stopping after three hits or when the
    // chain comes back round.
    for (QWidget *f = w->column(0).birth->nextInFocusChain();
         f != w->column(0).birth && visited.size() < 3; f = f->nextInFocusChain()) {
        // Keeps only named widgets that take Tab focus, skipping Qt's internal children whose
        // names start with qt_.
        if ((f->focusPolicy() & Qt::TabFocus) && !f->objectName().isEmpty() &&
            !f->objectName().startsWith(u"qt_"))
            visited << f->objectName();
    }
    // After the first birth picker come the copy button, the link box, then the second person's
    // picker.
    EXPECT_EQ(visited, (QStringList{QStringLiteral("copy"), QStringLiteral("link"),
                                    QStringLiteral("birth2")}));
}
