#pragma once

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockStrip.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/MenuModel.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/Cp1251.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace vremix::test {

// A strip that remembers what the features did to it. Its width follows the
// text, ten pixels a character plus the margin the window adds.
class FakeStrip : public clock::ClockStrip
{
public:
    QPoint position() const override { return pos; }
    void moveTo(QPoint topLeft) override
    {
        pos = topLeft;
        ++moves;
    }
    QSize stripSize() const override { return size; }
    void resizeStrip(QSize s) override { size = s; }
    void showTime(const QString &t, const QString &tip) override
    {
        text = t;
        toolTip = tip;
        size = QSize(10 * int(t.size()) + 14, 20);
    }
    bool isActiveStrip() const override { return active; }
    void setStayOnTop(bool on) override { stayOnTop = on; }
    void setDraggable(bool on) override { draggable = on; }

    QPoint pos;
    QSize size;
    QString text;
    QString toolTip;
    int moves = 0;
    bool active = false;
    bool stayOnTop = false;
    bool draggable = false;
};

// Runs a timer's handlers now, as if its period had passed.
inline void fire(QTimer &timer)
{
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

// Everything a clock feature takes, for the user "ivan" in a temporary data
// folder: the settings store, the menu, recorded boxes and platform services,
// a time and a screen of the test's choosing.
class FeatureFixture : public ::testing::Test, protected RecordedServices
{
protected:
    QString settingsFile() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }

    // Writes `text` as the settings file (when given) and loads the store.
    void loadSettings(const QString &text = QString())
    {
        if (!text.isEmpty())
            writeAll(settingsFile(), toCp1251(text));
        store.load();
    }

    QTemporaryDir dir;
    Profile profile{dir.path(), dir.path(), QString(), QStringLiteral("ivan")};
    clock::SettingsStore store{settingsFile()};
    clock::MenuBinder menu{clock::clockMenu()};
    FakePrompts prompts;
    QDateTime now{QDate(2026, 12, 14), QTime(10, 0, 0)}; // a Monday
    QSize screen{1920, 1080};
    FakeStrip strip;
    clock::ClockContext ctx{store,
                            menu,
                            prompts,
                            fakes.services(),
                            profile,
                            [this] { return now; },
                            FormatSettings::russian(),
                            [this] { return screen; }};
};

} // namespace vremix::test
