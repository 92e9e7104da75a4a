// "Индикатор клавиатуры": the layout's name beside the mouse after a switch
// made in another window, from the desktop's change events or, without them,
// from asking once a second.
#include "clock/core/ui/KeyboardIndicator.h"
#include "clock/core/ui/LayoutIndicatorWindow.h"
#include "tests/support/UiFixture.h"

using namespace vremix;
using namespace vremix::clock;
using test::fire;

namespace {

class KeyboardIndicatorTest : public test::UiFixture
{
protected:
    // Writes the layout names file keybord.ini with two codes before loading the settings, then
    // builds the indicator with the cursor fixed at (100, 100).
    KeyboardIndicator &start(const QString &settings)
    {
        test::writeAll(dir.filePath(QStringLiteral("keybord.ini")),
                       toCp1251(QStringLiteral("[Раскладки]\r\n00000409=EN\r\n00000419=RU\r\n")));
        loadSettings(settings);
        // Calling start again replaces the previous indicator; the new one is built before the old
        // one is destroyed.
        indicator =
            std::make_unique<KeyboardIndicator>(ctx, strip, [] { return QPoint(100, 100); });
        indicator->start();
        menu.finishBinding();
        return *indicator;
    }
    std::unique_ptr<KeyboardIndicator> indicator;
    const QString on = QStringLiteral("[Настройки]\r\nИндикатор_клавиатуры=1\r\n");
};

} // namespace

TEST_F(KeyboardIndicatorTest, FollowsTheDesktopsEventsWithoutPolling)
{
    start(on);
    EXPECT_TRUE(indicator->isListening());
    EXPECT_TRUE(keyboard.watching);
    EXPECT_FALSE(indicator->pollTimer().isActive()); // nothing wakes the idle clock
    LayoutIndicatorWindow &window = indicator->window();
    EXPECT_FALSE(window.isVisible()); // the layout in force at start is not news

    keyboard.switchTo(QStringLiteral("00000419"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.text(), QStringLiteral("RU"));
    // The window sits 10 pixels right of and below the cursor: (100, 100) becomes (110, 110).
    EXPECT_EQ(window.pos(), QPoint(110, 110));
    EXPECT_TRUE(window.hideTimer().isActive());
    // It hides itself after 2000 ms.
    EXPECT_EQ(window.hideTimer().interval(), 2000);

    keyboard.switchTo(QStringLiteral("00000415")); // not in the names file
    EXPECT_EQ(window.text(), QStringLiteral("неизвестно"));

    // A switch made in the clock itself shows nothing.
    window.hide();
    // strip.active marks the clock as the active window, so this switch counts as one made in the
    // clock.
    strip.active = true;
    keyboard.switchTo(QStringLiteral("00000409"));
    EXPECT_FALSE(window.isVisible());

    menu.trigger(QStringLiteral("keyboardIndicator")); // off
    EXPECT_FALSE(keyboard.watching);
    EXPECT_FALSE(store.get().desktop.keyboardIndicator);
    strip.active = false;
    keyboard.switchTo(QStringLiteral("00000419"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(KeyboardIndicatorTest, AsksOnceASecondWhereTheDesktopSendsNoEvents)
{
    // With sendsEvents false the desktop gives no change events, so the indicator falls back to
    // polling.
    keyboard.sendsEvents = false;
    start(on);
    EXPECT_FALSE(indicator->isListening());
    ASSERT_TRUE(indicator->pollTimer().isActive());
    EXPECT_EQ(indicator->pollTimer().interval(), 1000);
    keyboard.code = QStringLiteral("00000419");
    // Each poll reads keyboard.code and updates the window text.
    fire(indicator->pollTimer());
    EXPECT_EQ(indicator->window().text(), QStringLiteral("RU"));
    menu.trigger(QStringLiteral("keyboardIndicator"));
    EXPECT_FALSE(indicator->pollTimer().isActive());
}

TEST_F(KeyboardIndicatorTest, OffByDefaultAndGreyWithoutLayoutInformation)
{
    start(QString());
    EXPECT_FALSE(keyboard.watching);
    EXPECT_FALSE(indicator->pollTimer().isActive());
    menu.trigger(QStringLiteral("keyboardIndicator"));
    EXPECT_TRUE(keyboard.watching);
    EXPECT_TRUE(store.get().desktop.keyboardIndicator);

    keyboard.hasLayouts = false;
    // watching is reset by hand so the check after the second start shows whether the new
    // indicator began watching.
    keyboard.watching = false;
    start(on);
    // Without layout information the menu item is grey and carries an explaining tooltip.
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("keyboardIndicator")));
    EXPECT_FALSE(menu.toolTip(QStringLiteral("keyboardIndicator")).isEmpty());
    EXPECT_FALSE(keyboard.watching);
    EXPECT_FALSE(indicator->pollTimer().isActive());
}
