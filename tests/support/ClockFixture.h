#pragma once

#include "common/Cp1251.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/FakeServices.h"
#include "clock/core/ui/MainWindow.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vremix::test {

// A window's push button by its caption, as a person finds it.
inline QPushButton *findButton(QWidget *window, const QString &caption)
{
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// A real clock window in a temporary program folder for the user "ivan", with
// recorded boxes and sound, a fixed time and a screen of the test's choosing.
class ClockFixture : public ::testing::Test
{
protected:
    QString settingsFile() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }

    // Starts the clock, first writing `settings` as its settings file if given.
    std::unique_ptr<clock::MainWindow> start(const QString &settings = QString())
    {
        if (!settings.isEmpty())
            writeAll(settingsFile(), toCp1251(settings));
        clock::ClockEnvironment env;
        env.profile = Profile(dir.path(), dir.path(), QString(), QStringLiteral("ivan"));
        env.prompts = &prompts;
        env.platform = {&sound, &shell, &power, &discs, &desktop, &systemClock, &keyboard};
        env.cursorPos = [this] { return cursor; };
        env.now = [this] { return now; };
        env.captionButtonWidth = [this] { return captionWidth; };
        env.screenSize = [this] { return screen; };
        env.display = FormatSettings::russian();
        env.chooseFont = [this](const QFont &) { return nextFont; };
        env.chooseColor = [this](const QColor &) { return nextColour; };
        auto w = std::make_unique<clock::MainWindow>(std::move(env));
        w->show();
        return w;
    }

    QTemporaryDir dir;
    FakePrompts prompts;
    FakeSound sound;
    FakeShell shell;
    FakePower power;
    FakeDiscs discs;
    FakeDesktop desktop;
    FakeSystemClock systemClock;
    FakeKeyboard keyboard;
    QPoint cursor{100, 100};
    // What the font and colour dialogs answer (nullopt: Cancel).
    std::optional<QFont> nextFont;
    std::optional<QColor> nextColour;
    QDateTime now;
    std::optional<int> captionWidth = 30;
    QSize screen{1920, 1080};
};

} // namespace vremix::test
