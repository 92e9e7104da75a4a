#pragma once

#include "clock/app/ClockProgram.h"
#include "clock/core/logic/AlarmClock.h"
#include "clock/core/logic/ClockTick.h"
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/PowerActions.h"
#include "clock/core/logic/Reminders.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"
#include "clock/core/ui/KeyboardIndicator.h"
#include "clock/core/ui/MainWindow.h"
#include "clock/core/ui/PopupMenu.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/net/logic/MailCheck.h"
#include "common/Cp1251.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vremix::test {

// The whole clock as the program puts it together, seen the way the tests of
// the running clock look at it: menu actions, the strip, the timers by number.
class ClockUnderTest
{
public:
    explicit ClockUnderTest(clock::ClockEnvironment env) : program(std::move(env)) {}

    QAction *action(const QString &id) { return program.popupMenu().action(id); }
    clock::MainWindow &window() { return program.window(); }
    QPoint pos() { return program.window().pos(); }
    clock::ToolWindowHost &tools() { return program.tools(); }
    const clock::ClockSettings &settings() { return program.store().get(); }
    void tick() { program.tick().tick(); }
    bool countdownRunning() { return program.power().countdownRunning(); }
    QTimer &timer(clock::TimerId id)
    {
        using clock::TimerId;
        switch (id) {
        case TimerId::Tick:
            return program.tick().timer();
        case TimerId::AlarmRing:
            return program.alarms().ringTimer();
        case TimerId::IntervalReminder:
            return program.reminders().intervalTimer();
        case TimerId::ReleaseWindows:
            return program.tools().releaseTimer();
        case TimerId::Countdown:
            return program.power().countdownTimer();
        case TimerId::QuickReminder1:
        case TimerId::QuickReminder2:
        case TimerId::QuickReminder3:
            return program.reminders().quickTimer(int(id) - int(TimerId::QuickReminder1));
        case TimerId::InfoWindowDelay:
            return program.infoWindow().delayTimer();
        case TimerId::KeyboardIndicator:
            return program.keyboardIndicator().pollTimer();
        case TimerId::MailCheck:
            return program.mail().timer();
        default:
            throw std::runtime_error("no feature owns this timer yet");
        }
    }

    clock::ClockProgram program;
};

// A real clock in a temporary program folder for the user "ivan", with
// recorded boxes and sound, a fixed time and a screen of the test's choosing.
class ClockFixture : public ::testing::Test, protected RecordedServices
{
protected:
    ~ClockFixture() override { qApp->setStyleSheet(QString()); }

    QString settingsFile() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }

    // Starts the clock, first writing `settings` as its settings file if given.
    std::unique_ptr<ClockUnderTest> start(const QString &settings = QString())
    {
        if (!settings.isEmpty())
            writeAll(settingsFile(), toCp1251(settings));
        clock::ClockEnvironment env;
        env.profile = Profile(dir.path(), dir.path(), QString(), QStringLiteral("ivan"));
        env.prompts = &prompts;
        env.platform = fakes.services();
        if (session)
            env.platform.session = session;
        env.cursorPos = [this] { return cursor; };
        env.now = [this] { return now; };
        env.captionButtonWidth = [this] { return captionWidth; };
        env.screenSize = [this] { return screen; };
        env.display = FormatSettings::russian();
        env.chooseFont = [this](const QFont &) { return nextFont; };
        env.chooseColor = [this](const QColor &) { return nextColour; };
        auto w = std::make_unique<ClockUnderTest>(std::move(env));
        w->program.start();
        return w;
    }

    QTemporaryDir dir;
    FakePrompts prompts;
    QPoint cursor{100, 100};
    // What the font and colour dialogs answer (nullopt: Cancel).
    std::optional<QFont> nextFont;
    std::optional<QColor> nextColour;
    QDateTime now{QDate(2026, 12, 15), QTime(7, 0, 0)};
    std::optional<int> captionWidth = 30;
    QSize screen{1920, 1080};
    // The session's services when a test needs real ones (notes as processes).
    DesktopServices *session = nullptr;
};

} // namespace vremix::test
