// The information window beside the clock and the large calendar.
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/net/logic/MailCheck.h"
#include "clock/net/logic/PingMonitor.h"
#include "clock/net/ui/NoticeBox.h"
#include "clock/organizer/ui/BigCalendar.h"
#include "clock/organizer/ui/CalendarWindow.h"
#include "clock/organizer/ui/Calendars.h"
#include "clock/organizer/ui/InfoWindow.h"
#include "common/Cp1251.h"
#include "common/skins/SkinLibrary.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace vremix;
using namespace vremix::organizer;
using namespace vremix::test;

namespace {

// Ping report effects that show and send nothing; mailReport still calls done with false, so a
// caller waiting on it goes on.
class QuietPingEffects : public net::PingReportEffects
{
public:
    void closeReportBox() override {}
    void mailReport(const QString &, const QString &, std::function<void(bool)> done) override
    {
        done(false);
    }
    void announceReport(const QString &) override {}
    void resultsNotWritten(const QString &) override {}
};

// The info window is on with a 1000 ms delay, and the clock strip sits at (100, 6) with size 144
// by 22; the window's expected place follows from these numbers.
class CalendarsTest : public UiFixture
{
protected:
    void SetUp() override
    {
        loadSettings();
        store.update([](clock::ClockSettings &s) {
            s.info.on = true;
            s.info.delayMs = 1000;
        });
        // Top 6 plus height 22 plus a 3-pixel gap puts the window's top at 31, and its left
        // matches the strip's 100.
        strip.moveTo(QPoint(100, 6));
        strip.resizeStrip(QSize(144, 22));
    }
    void TearDown() override { calendars.infoWindow().hide(); }

    // Enables the first n mail accounts and names them box1, box2 and so on, then applies the
    // settings so the info window follows them.
    void enableAccounts(int n)
    {
        net::MailSettings s = mail.settings();
        // The loop covers every account so those past n are switched off, not kept from a previous
        // case.
        for (int i = 0; i < net::MailSettings::kAccounts; ++i) {
            s.accounts[size_t(i)].enabled = i < n;
            s.accounts[size_t(i)].name = QStringLiteral("box%1").arg(i + 1);
        }
        mail.apply(s);
    }
    void runPing(bool on)
    {
        // Turns the ping monitor on with a 60000 ms interval, or off with 0.
        store.update([on](clock::ClockSettings &s) {
            s.ping.on = on;
            s.ping.intervalMs = on ? 60000 : 0;
        });
    }
    // The mouse rests on the clock until the delay has passed.
    InfoWindow &hover()
    {
        trigger.mouseEntered();
        fire(trigger.delayTimer());
        return calendars.infoWindow();
    }

    // Members are built top to bottom, and calendars needs the trigger, mail and ping declared
    // above it.
    net::NoticeBox notice;
    net::MailCheck mail{ctx, notice, [] {}};
    QuietPingEffects pingEffects;
    net::PingMonitor ping{ctx, pingEffects};
    clock::InfoWindowTrigger trigger{ctx, strip};
    Calendars calendars{ctx, tools, trigger, mail, ping};
};

TEST_F(CalendarsTest, InfoWindowShowsTodayUnderTheClock)
{
    // The menu item is enabled because SetUp switched the info window on.
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("infoWindow")));
    InfoWindow &w = hover();
    ASSERT_TRUE(w.isVisible());
    // The header is the weekday, day, month name and year in Russian for the fixture's today, in
    // 15-pixel Arial.
    EXPECT_EQ(w.header()->text(), QStringLiteral("понедельник 14 Декабрь 2026"));
    EXPECT_EQ(w.header()->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(w.header()->font().pixelSize(), 15);
    EXPECT_EQ(w.calendar()->selectedDate(), QDate(2026, 12, 14));
    EXPECT_EQ(w.pos(), QPoint(100, 31)); // 3 pixels below the clock
    const Qt::WindowFlags flags = w.windowFlags();
    for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::Tool})
        EXPECT_TRUE(flags.testFlag(f)) << f;
    EXPECT_EQ(w.mailMemo()->font().pixelSize(), 13);
    EXPECT_EQ(w.mailMemo()->font().family(), QStringLiteral("Courier New"));

    trigger.mouseLeft();
    // Leaving the clock hides the window at once, with no delay.
    EXPECT_FALSE(w.isVisible());
    // The next day the next showing says so.
    now = now.addDays(1);
    hover();
    EXPECT_EQ(w.header()->text(), QStringLiteral("вторник 15 Декабрь 2026"));
    EXPECT_EQ(w.calendar()->selectedDate(), QDate(2026, 12, 15));
}

TEST_F(CalendarsTest, InfoWindowHeightFollowsAccountsAndPing)
{
    // The mail memo takes 80 pixels per account, so 5 accounts give 400. The ping figures fit 32
    // plus 64 per host in the list: 32, 96 and 160.
    struct Case
    {
        const char *what;
        int accounts;
        bool pingOn;
        QByteArray pingList; // written before a cycle; empty: no cycle runs
        int hostsAnswered;   // of the list, before the window shows
        int mailHeight;
        int pingHeight;
        bool resultsShown;
    };
    const Case cases[] = {
        {"header and calendar only", 0, false, {}, 0, 0, 0, false},
        {"one account", 1, false, {}, 0, 80, 0, false},
        {"five accounts", 5, false, {}, 0, 400, 0, false},
        {"monitor on, no list read yet", 0, true, {}, 0, 0, 0, false},
        {"a list without hosts", 0, true, "\r\n", 0, 0, 32, true},
        {"two hosts", 2, true, "gw\r\n10.0.0.1\r\ndns\r\n10.0.0.2\r\n", 2, 160, 160, true},
        // The first cycle has not written pingrez.txt yet: an empty memo.
        {"results not written yet", 0, true, "gw\r\n10.0.0.1\r\n", 0, 0, 96, false},
    };
    const QString results = net::PingMonitor::resultsPath(ctx);
    const QString list = net::PingMonitor::listPath(ctx);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the results keeps an earlier case's file from showing.
        QFile::remove(results);
        enableAccounts(c.accounts);
        runPing(c.pingOn);
        if (!c.pingList.isEmpty()) {
            writeAll(list, c.pingList);
            ping.startCycle();
            // echo.silent() is called once for each host expected to have answered before the
            // window shows; with zero calls the cycle has written no results yet.
            for (int i = 0; i < c.hostsAnswered; ++i)
                echo.silent();
        }
        // Measured before showing, from the same accounts and ping state, so the trigger can place
        // the window at its final size.
        const QSize measured = calendars.infoWindow().popupSize();
        InfoWindow &w = hover();
        ASSERT_TRUE(w.isVisible());
        // Header plus calendar, the part that never changes; the width is always 260.
        const int fixed = w.header()->height() + w.calendar()->height();
        EXPECT_EQ(w.size(), QSize(260, fixed + c.mailHeight + c.pingHeight));
        EXPECT_EQ(w.size(), measured); // where the trigger put it is where it fits
        EXPECT_EQ(w.mailMemo()->isVisible(), c.mailHeight > 0);
        EXPECT_EQ(w.pingMemo()->isVisible(), c.pingHeight > 0);
        if (c.mailHeight > 0) {
            EXPECT_EQ(w.mailMemo()->height(), c.mailHeight);
        }
        if (c.pingHeight > 0) {
            EXPECT_EQ(w.pingMemo()->height(), c.pingHeight);
        }
        // Five lines per enabled account, so 2 accounts give 10 lines; with none, the empty memo
        // still counts one line.
        EXPECT_EQ(w.mailMemo()->document()->lineCount(), c.accounts > 0 ? 5 * c.accounts : 1);
        const QString shown = w.pingMemo()->toPlainText();
        EXPECT_EQ(shown.isEmpty(), !c.resultsShown) << shown.toStdString();
        if (c.resultsShown) {
            // The ping memo shows the results file decoded from Cp1251, unchanged.
            EXPECT_EQ(shown, fromCp1251(readAll(results)));
        }
        trigger.mouseLeft();
        // Stopping the monitor keeps the next case from inheriting a running cycle.
        ping.stop();
    }
}

TEST_F(CalendarsTest, UnderEverySkinTheCalendarKeepsItsLastWeek)
{
    const SkinLibrary skins{QString()};
    ASSERT_FALSE(skins.names().isEmpty());
    for (const QString &name : skins.names()) {
        SCOPED_TRACE(name.toStdString());
        // Each skin's style sheet is applied to the whole application in turn.
        qApp->setStyleSheet(skins.find(name)->styleSheet);
        InfoWindow &w = hover();
        auto *view = w.calendar()->findChild<QTableView *>();
        ASSERT_TRUE(view);
        // Seven rows: the weekday names and six weeks.
        EXPECT_GE(view->viewport()->height(), 7 * view->verticalHeader()->minimumSectionSize());
        // With no accounts and ping off, the window is still just header plus calendar under every
        // skin.
        EXPECT_EQ(w.size(), QSize(260, w.header()->height() + w.calendar()->height()));
        trigger.mouseLeft();
    }
    // Clears the style sheet so later tests run unskinned.
    qApp->setStyleSheet(QString());
}

TEST_F(CalendarsTest, InfoWindowFollowsAMailCheckWhileShown)
{
    enableAccounts(1);
    InfoWindow &w = hover();
    EXPECT_TRUE(w.mailMemo()->toPlainText().contains(QStringLiteral("Ящик      : box1")));
    // Changing the accounts while the window is shown refills and grows the memo to 2 × 80 = 160
    // without hiding it.
    enableAccounts(2);
    EXPECT_EQ(w.mailMemo()->height(), 160);
    EXPECT_TRUE(w.mailMemo()->toPlainText().contains(QStringLiteral("Ящик      : box2")));
}

TEST_F(CalendarsTest, AClickOnTheInfoCalendarHidesTheWindowAndSelectsNothing)
{
    InfoWindow &w = hover();
    ASSERT_TRUE(w.isVisible());
    auto *view = w.calendar()->findChild<QTableView *>();
    ASSERT_TRUE(view);
    // Away from today's cell, in the first week row.
    const QPoint day(view->viewport()->width() / 14, view->viewport()->height() * 3 / 14);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, day);
    EXPECT_FALSE(w.isVisible());
    // The click hides the window and does not change the selected day.
    EXPECT_EQ(w.calendar()->selectedDate(), QDate(2026, 12, 14));
    // The month bar is the calendar too.
    hover();
    // qt_calendar_navigationbar is the object name QCalendarWidget gives its month bar.
    auto *bar = w.calendar()->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CalendarsTest, CalendarWindowOpensOnceAtTodayWithSeveralMonths)
{
    menu.trigger(QStringLiteral("calendar"));
    auto *w = qobject_cast<CalendarWindow *>(tools.find(CalendarWindow::windowName()));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Календарь"));
    EXPECT_EQ(w->size(), QSize(619, 612));
    // Equal minimum and maximum sizes make the window's size fixed.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // A second trigger returns the same window rather than opening another.
    menu.trigger(QStringLiteral("calendar"));
    EXPECT_EQ(tools.find(CalendarWindow::windowName()), w);
    int windows = 0;
    // Counts visible calendar windows among all top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += qobject_cast<CalendarWindow *>(top) && top->isVisible();
    EXPECT_EQ(windows, 1);

    BigCalendar *cal = w->calendar();
    EXPECT_EQ(cal->selectionStart(), QDate(2026, 12, 14));
    EXPECT_EQ(cal->selectionEnd(), QDate(2026, 12, 14));
    EXPECT_EQ(cal->firstMonth(), QDate(2026, 12, 1));
    EXPECT_GE(cal->columns(), 2);
    EXPECT_GE(cal->rows(), 2);
    // Every month fits: the last day shown lies inside the window.
    const MonthGrid last = cal->month(cal->monthCount() - 1);
    EXPECT_TRUE(cal->rect().contains(cal->dayRect(last.days.back())));
    EXPECT_TRUE(cal->rect().contains(cal->todayRect()));
    EXPECT_TRUE(cal->font().bold());
}

class BigCalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cal.resize(619, 612);
        cal.show();
    }
    // ASSERT_FALSE in this void helper ends only the helper, not the test; it fails if the day is
    // not on the page.
    void click(QDate d, Qt::KeyboardModifiers mods = {})
    {
        const QRect r = cal.dayRect(d);
        ASSERT_FALSE(r.isEmpty()) << qPrintable(d.toString());
        QTest::mouseClick(&cal, Qt::LeftButton, mods, r.center());
    }
    std::pair<QDate, QDate> selection() const { return {cal.selectionStart(), cal.selectionEnd()}; }

    BigCalendar cal{QDate(2026, 12, 14), QLocale(QLocale::Russian, QLocale::Russia)};
};

TEST_F(BigCalendarTest, ShiftClickAndDragSelectRanges)
{
    using Range = std::pair<QDate, QDate>;
    click(QDate(2026, 12, 10));
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 10), QDate(2026, 12, 10)));
    click(QDate(2026, 12, 20), Qt::ShiftModifier);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 10), QDate(2026, 12, 20)));
    // The range keeps its first day and turns round it.
    click(QDate(2026, 12, 5), Qt::ShiftModifier);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 5), QDate(2026, 12, 10)));
    // Never longer than 31 days.
    click(QDate(2027, 2, 20), Qt::ShiftModifier);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 10), QDate(2027, 1, 9)));
    // A plain click starts afresh.
    click(QDate(2027, 1, 3));
    EXPECT_EQ(selection(), Range(QDate(2027, 1, 3), QDate(2027, 1, 3)));

    QTest::mousePress(&cal, Qt::LeftButton, {}, cal.dayRect(QDate(2026, 12, 2)).center());
    // QTest::mouseMove carries no held buttons, so the move is built by hand with the left button
    // held.
    QMouseEvent move(QEvent::MouseMove, QPointF(cal.dayRect(QDate(2026, 12, 4)).center()),
                     cal.mapToGlobal(QPointF(cal.dayRect(QDate(2026, 12, 4)).center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &move);
    QTest::mouseRelease(&cal, Qt::LeftButton, {}, cal.dayRect(QDate(2026, 12, 4)).center());
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 2), QDate(2026, 12, 4)));
}

TEST_F(BigCalendarTest, NamesMonthsAndDaysAsACalendarPageDoes)
{
    EXPECT_EQ(cal.monthTitle(0), QStringLiteral("Декабрь 2026"));
    EXPECT_EQ(cal.monthTitle(1), QStringLiteral("Январь 2027"));
    // Index 0 is Monday and 6 is Sunday, the Russian first day of the week.
    EXPECT_EQ(cal.weekdayName(0), QStringLiteral("Пн"));
    EXPECT_EQ(cal.weekdayName(6), QStringLiteral("Вс"));
    EXPECT_EQ(cal.todayText(), QStringLiteral("Сегодня: 14.12.2026"));
}

TEST_F(BigCalendarTest, ShowsWeekNumbersBesideTheirWeeks)
{
    const MonthGrid first = cal.month(0);
    EXPECT_EQ(first.first, QDate(2026, 12, 1));
    // One week number per row of the six-row grid; the last row already counts as week 1 of the
    // next year.
    EXPECT_EQ(first.weeks, (std::array<int, 6>{49, 50, 51, 52, 53, 1}));
    // Each number sits left of its week's Monday, on the same row.
    for (int row = 0; row < 5; ++row) {
        // days holds seven days per row starting on Monday, so row * 7 is each row's Monday.
        const QDate monday = first.days[size_t(row * 7)];
        const QRect week = cal.weekNumberRect(0, row);
        const QRect day = cal.dayRect(monday);
        ASSERT_FALSE(day.isEmpty()) << row;
        EXPECT_EQ(week.top(), day.top()) << row;
        EXPECT_EQ(week.right() + 1, day.left()) << row;
    }
    // Days of the months around show only at the ends of the page: 30
    // November before the first month, and not again in the second.
    EXPECT_FALSE(cal.dayRect(QDate(2026, 11, 30)).isEmpty());
    const QRect jan1 = cal.dayRect(QDate(2027, 1, 1));
    // The first of the next month lies in the second month's first row, so the first month does
    // not repeat it.
    EXPECT_EQ(jan1.top(), cal.weekNumberRect(1, 0).top()); // in January, not in December
    EXPECT_GT(jan1.left(), cal.weekNumberRect(1, 0).right());
}

TEST_F(BigCalendarTest, PaintsInItsColours)
{
    click(QDate(2026, 12, 10));
    const QImage image = cal.grab().toImage();
    const BigCalendar::Colours colours;
    // The grab is in device pixels, so logical points are scaled by the ratio.
    const auto at = [&](QPoint p) { return image.pixelColor(p * image.devicePixelRatio()); };
    EXPECT_EQ(at(QPoint(1, 1)), colours.background);
    const QRect week = cal.weekNumberRect(0, 0);
    // Above the week numbers, under the title: the month's own background.
    EXPECT_EQ(at(QPoint(week.left() + 2, week.top() - 4)), colours.monthBackground);
    const QRect day = cal.dayRect(QDate(2026, 12, 10));
    // A selected day is filled with the title background.
    EXPECT_EQ(at(day.topLeft() + QPoint(2, 2)), colours.titleBackground); // selected
    const QRect titleCorner = cal.previousRect();
    EXPECT_EQ(at(QPoint(titleCorner.right() + 3, titleCorner.top() + 1)), colours.titleBackground);
}

TEST_F(BigCalendarTest, KeyboardMovesAndStretchesTheSelection)
{
    using Range = std::pair<QDate, QDate>;
    cal.setFocus();
    click(QDate(2026, 12, 14));
    QTest::keyClick(&cal, Qt::Key_Right);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 15), QDate(2026, 12, 15)));
    // Shift+Down stretches the range by a week from its last day; Shift+Left takes one day off.
    QTest::keyClick(&cal, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 15), QDate(2026, 12, 22)));
    QTest::keyClick(&cal, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 15), QDate(2026, 12, 21)));
    // Plain Up leaves a single day a week before the range's last day.
    QTest::keyClick(&cal, Qt::Key_Up);
    EXPECT_EQ(selection(), Range(QDate(2026, 12, 14), QDate(2026, 12, 14)));
    // Past the last month shown the page turns.
    const QDate lastShown = cal.month(cal.monthCount() - 1).first;
    // Each PageDown moves the selection one month, and once it passes the last month shown, the
    // page turns.
    for (int i = 0; i < cal.monthCount(); ++i)
        QTest::keyClick(&cal, Qt::Key_PageDown);
    EXPECT_EQ(cal.selectionStart(), QDate(2026, 12, 14).addMonths(cal.monthCount()));
    EXPECT_GT(cal.firstMonth(), lastShown);
    EXPECT_FALSE(cal.dayRect(cal.selectionStart()).isEmpty());
}

TEST_F(BigCalendarTest, ArrowsTurnWholePages)
{
    // Each arrow turns a whole page of monthCount months, so two clicks back from one page ahead
    // land one page behind.
    const int page = cal.monthCount();
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.nextRect().center());
    EXPECT_EQ(cal.firstMonth(), QDate(2026, 12, 1).addMonths(page));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.previousRect().center());
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.previousRect().center());
    EXPECT_EQ(cal.firstMonth(), QDate(2026, 12, 1).addMonths(-page));
    // "Сегодня" brings today back, selected.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.todayRect().center());
    EXPECT_EQ(cal.firstMonth(), QDate(2026, 12, 1));
    EXPECT_EQ(cal.selectionStart(), QDate(2026, 12, 14));
}

} // namespace
