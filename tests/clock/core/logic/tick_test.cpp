/*
 * Checks the per-tick clock logic: MinuteBlock's once-a-minute steps, the automatic position
 * formula and its tracker, the hide slide, the information window position and the timer table. It
 * also checks ClockTick, which joins the settings store, the clock strip and Placement.
 * RecordingEffects implements MinuteEffects by logging each call as a line, so tests compare which
 * steps ran and in what order. ClockTickTest builds and starts Placement before ClockTick, since
 * the tick takes it by reference. Changing the fixture's now moves the time the tick shows.
 */
#include "clock/core/logic/ClockTick.h"
#include "clock/core/logic/HideSlide.h"
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/core/logic/MinuteBlock.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/PlacementTracker.h"
#include "clock/core/logic/SettingsTable.h"
#include "clock/core/logic/TimerTable.h"

#include "tests/support/FeatureFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

// speakTime logs hour and minute without zero padding, so 07:00 appears as "7:0".
struct RecordingEffects : MinuteEffects
{
    void speakTime(int h, int m) override { calls << QStringLiteral("speak %1:%2").arg(h).arg(m); }
    void checkAlarms(const QDateTime &) override { calls << QStringLiteral("alarms"); }
    void halfHourChime() override { calls << QStringLiteral("chime"); }
    void checkPowerSchedule(const QDateTime &) override { calls << QStringLiteral("power"); }
    QStringList calls;
};

// The desktop's caption button width, as the tracker asks for it.
PlacementTracker::ButtonWidth button(std::optional<int> width)
{
    // The lambda captures width by value, so every call gives the same answer; nullopt means the
    // query failed.
    return [width] { return width; };
}

// All times fall on one fixed day, so only hour, minute and second vary.
QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 12, 14), QTime(h, m, s));
}

} // namespace

TEST(MinuteBlock, RunsOnTheFirstTickAndOncePerMinute)
{
    const ClockSettings s = defaultSettings();
    MinuteBlock block;
    RecordingEffects fx;
    // lastMinute starts at 90, which no real minute equals, so the first tick always counts as a
    // new minute.
    EXPECT_EQ(block.lastMinute(), 90);
    // onTick returns whether the block ran; a second tick in the same minute returns false and
    // calls nothing.
    EXPECT_TRUE(block.onTick(s, at(7, 0, 0), fx)); // second 0 of the first minute
    EXPECT_FALSE(block.onTick(s, at(7, 0, 59), fx));
    EXPECT_TRUE(block.onTick(s, at(7, 1, 0), fx));
    // Only 7:00 spoke; 7:01 is no hour, half hour or slot.
    EXPECT_EQ(fx.calls, QStringList{QStringLiteral("speak 7:0")});
}

TEST(MinuteBlock, SubStepsFollowTheirSwitches)
{
    struct Case
    {
        const char *name;
        QDateTime now;
        void (*setup)(ClockSettings &);
        QStringList expected;
    };
    // Each case uses a fresh block, so the single tick always runs the steps.
    const Case cases[] = {
        {"hourly speech", at(7, 0), [](ClockSettings &) {}, {QStringLiteral("speak 7:0")}},
        {"hourly speech off", at(7, 0), [](ClockSettings &s) { s.speech.hourly = false; }, {}},
        {"half hour", at(7, 30), [](ClockSettings &) {}, {QStringLiteral("chime")}},
        {"half hour off", at(7, 30), [](ClockSettings &s) { s.speech.halfHourChime = false; }, {}},
        {"slot and hour both speak",
         at(7, 0),
         [](ClockSettings &s) {
             s.speech.sayTimesOn = true;
             s.speech.sayTimes[3] = 7.0 / 24;
         },
         {QStringLiteral("speak 7:0"), QStringLiteral("speak 7:0")}},
        {"slots need their switch",
         at(8, 15),
         [](ClockSettings &s) { s.speech.sayTimes[0] = 8.25 / 24; },
         {}},
        {"slot at a quarter",
         at(8, 15),
         [](ClockSettings &s) {
             s.speech.sayTimesOn = true;
             s.speech.sayTimes[0] = 8.25 / 24;
         },
         {QStringLiteral("speak 8:15")}},
        {"0.0 is an unused slot",
         at(0, 0),
         [](ClockSettings &s) {
             s.speech.hourly = false;
             s.speech.sayTimesOn = true;
             s.speech.sayTimes.fill(0.0);
         },
         {}},
        {"the unset value falls on midnight",
         at(0, 0),
         [](ClockSettings &s) {
             s.speech.hourly = false;
             s.speech.sayTimesOn = true;
             s.speech.sayTimes.fill(0.0);
             s.speech.sayTimes[5] = kUnsetDateTime;
         },
         {QStringLiteral("speak 0:0")}},
        {"alarms and power in order",
         at(7, 30),
         [](ClockSettings &s) {
             s.alarms.on = true;
             s.power.enabled = true;
         },
         {QStringLiteral("alarms"), QStringLiteral("chime"), QStringLiteral("power")}},
    };
    for (const Case &c : cases) {
        ClockSettings s = defaultSettings();
        c.setup(s);
        MinuteBlock block;
        RecordingEffects fx;
        block.onTick(s, c.now, fx);
        EXPECT_EQ(fx.calls, c.expected) << c.name;
    }
}

TEST(Placement, AutomaticPositionFormula)
{
    // x is the first argument less the second, the fourth, three times the fifth and 20 (1920 -
    // 144 - 108 - 20 = 1648); y is the third plus one.
    EXPECT_EQ(autoPosition(1920, 0, 0, 144, 36), QPoint(1920 - 144 - 108 - 20, 1));
    EXPECT_EQ(autoPosition(1280, 50, 10, 100, 20), QPoint(1280 - 50 - 100 - 60 - 20, 11));
}

TEST(Placement, AutomaticPlacementWaitsForAWidthChange)
{
    PlacementTracker t;
    t.start(1920, {385, 6});
    // With automatic placement on, the first tick moves the window to the formula's point, (1648,
    // 1).
    const auto first = t.onTick(true, 1920, {385, 6}, 144, 0, 0, button(36));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QPoint(1648, 1));
    // Moved by hand: it stays while the screen width stays.
    EXPECT_FALSE(t.onTick(true, 1920, {10, 10}, 144, 0, 0, button(36)));
    // A width change places the window again: 1280 - 144 - 108 - 20 = 1008.
    EXPECT_EQ(t.onTick(true, 1280, {10, 10}, 144, 0, 0, button(36)), QPoint(1008, 1));
    // A failed metrics query moves nothing but still remembers the width.
    EXPECT_FALSE(t.onTick(true, 1024, {10, 10}, 144, 0, 0, button(std::nullopt)));
    EXPECT_FALSE(t.onTick(true, 1024, {10, 10}, 144, 0, 0, button(36)));
}

TEST(Placement, TemporaryResolutionChangeReturnsTheWindow)
{
    PlacementTracker t;
    t.start(1920, {385, 6});
    // With automatic placement off, a tick at the same width records the window's position as the
    // kept one.
    EXPECT_FALSE(t.onTick(false, 1920, {500, 40}, 144, 0, 0, button(36)));
    EXPECT_EQ(t.keptPosition(), QPoint(500, 40));
    // A full-screen program switches to 800 pixels and throws the window about.
    EXPECT_FALSE(t.onTick(false, 800, {0, 0}, 144, 0, 0, button(36)));
    EXPECT_TRUE(t.resolutionChanged());
    EXPECT_FALSE(t.onTick(false, 800, {3, 3}, 144, 0, 0, button(36)));
    // Back at the width that was kept, the kept position is returned and the change flag clears.
    EXPECT_EQ(t.onTick(false, 1920, {3, 3}, 144, 0, 0, button(36)), QPoint(500, 40));
    EXPECT_FALSE(t.resolutionChanged());
    EXPECT_FALSE(t.onTick(false, 1920, {500, 40}, 144, 0, 0, button(36)));
}

TEST(Placement, HideSlidesOnePixelPerAxisPerStep)
{
    // The target for a 1920 by 1080 screen is (1910, 216).
    const QPoint target = HideSlide::target({1920, 1080});
    EXPECT_EQ(target, QPoint(1910, 216));
    HideSlide slide({1900, 210}, target);
    QList<QPoint> path;
    // Each step moves one pixel on each axis not yet at the target: from (1900, 210), y arrives
    // after 6 steps and x goes on to 10.
    while (!slide.done())
        path << slide.step();
    EXPECT_EQ(path.size(), 10);
    EXPECT_EQ(path.first(), QPoint(1901, 211));
    EXPECT_EQ(path[5], QPoint(1906, 216)); // vertical target reached, horizontal goes on
    EXPECT_EQ(path.last(), target);
    EXPECT_TRUE(HideSlide(target, target).done());
}

TEST(Placement, InformationWindowBelowOrAboveTheClock)
{
    // For a 200 by 150 window under a 144 by 22 clock, below is the clock's y + 22 + 3 (6 gives
    // 31) and above is y - 150 - 3 (1000 gives 847). x is kept between 0 and 1920 - 200 = 1720.
    const struct
    {
        QPoint clock;
        QPoint info;
    } cases[] = {
        {{100, 6}, {100, 31}},     // below, at the clock's left edge
        {{100, 1000}, {100, 847}}, // no room below: above
        // A clock near the right edge: the wider window stays on the screen.
        {{1800, 6}, {1720, 31}},
        {{1800, 1000}, {1720, 847}},
        {{-30, 6}, {0, 31}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(infoWindowPosition(c.clock, {144, 22}, {200, 150}, {1920, 1080}), c.info)
            << c.clock.x() << "," << c.clock.y();
}

TEST(TimerTable, FourteenTimersInOrder)
{
    const auto &table = timerTable();
    // Ids start at 1 and follow the table's order.
    for (int i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(static_cast<int>(table[i].id), i + 1);
    EXPECT_EQ(timerSpec(TimerId::ReleaseWindows).defaultPeriodMs, 100);
    EXPECT_TRUE(timerSpec(TimerId::WallpaperStart).singleShot);
    EXPECT_TRUE(timerSpec(TimerId::Tick).runsAtStart);
}

namespace {

class ClockTickTest : public test::FeatureFixture
{
protected:
    // The settings text is optional; the placement's button width is always 30.
    void start(const QString &settings = QString())
    {
        loadSettings(settings);
        placement = std::make_unique<Placement>(ctx, strip, [] { return std::optional<int>(30); });
        placement->start();
        tick = std::make_unique<ClockTick>(ctx, strip, *placement, steps);
    }
    RecordingEffects steps;
    std::unique_ptr<Placement> placement;
    std::unique_ptr<ClockTick> tick;
};

} // namespace

TEST_F(ClockTickTest, ShowsTheTimeRunsTheMinuteBlockAndPlaces)
{
    now = QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0));
    start();
    EXPECT_EQ(tick->timer().interval(), 1000);
    EXPECT_FALSE(tick->timer().isActive()); // until the program starts it
    tick->tick();
    EXPECT_EQ(tick->minuteBlockRuns(), 1); // 07:00:00, yet the first tick runs the block
    EXPECT_EQ(steps.calls, QStringList{QStringLiteral("speak 7:0")});
    EXPECT_EQ(strip.text, QStringLiteral("Вт.15.дек 07:00:00"));
    EXPECT_TRUE(strip.toolTip.isEmpty()); // "Подсказка" is off
    // This is the automatic position with the button width 30: 1920 minus the strip width, 90 and
    // 20, and y 1.
    EXPECT_EQ(strip.pos, QPoint(1920 - strip.size.width() - 3 * 30 - 20, 1));

    // 07:00:30 is still the first minute, so the count stays 1; 07:01:00 runs the block again.
    now = now.addSecs(30);
    tick->tick();
    EXPECT_EQ(tick->minuteBlockRuns(), 1);
    EXPECT_EQ(strip.text, QStringLiteral("Вт.15.дек 07:00:30"));
    now = now.addSecs(30);
    tick->tick();
    EXPECT_EQ(tick->minuteBlockRuns(), 2);
}

TEST_F(ClockTickTest, FormatsTooltipAndPeriodFollowTheSettings)
{
    now = QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0));
    // "nn" in the format gives minutes; Подсказка=1 turns on the tooltip with its default format.
    start(
        QStringLiteral("[Настройки]\r\nФормат=hh:nn\r\nПодсказка=1\r\nЧастота_обновления=250\r\n"));
    EXPECT_EQ(tick->timer().interval(), 250);
    tick->tick();
    EXPECT_EQ(strip.text, QStringLiteral("07:00"));
    EXPECT_EQ(strip.toolTip,
              QStringLiteral("Сегодня - вторник 15 Декабрь 2026 года.  Сейчас - 07:00"));

    // The settings dialog changes the store; the tick follows, a running
    // timer is restarted only when its period really changes.
    tick->start();
    store.update([](ClockSettings &s) {
        s.face.format = QStringLiteral("ss");
        s.face.tooltip = false;
    });
    // Changing only the format and tooltip leaves the period at 250.
    EXPECT_EQ(tick->timer().interval(), 250);
    store.update([](ClockSettings &s) { s.face.tickPeriodMs = 500; });
    EXPECT_EQ(tick->timer().interval(), 500);
    // The new period of 500 is applied and the timer is still running after the restart.
    EXPECT_TRUE(tick->timer().isActive());
    tick->tick();
    EXPECT_EQ(strip.text, QStringLiteral("00"));
    EXPECT_TRUE(strip.toolTip.isEmpty());
}
