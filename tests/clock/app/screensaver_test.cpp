// The screen saver's items in the assembled clock.
#include "clock/systools/ui/ScreenSaverWindow.h"
#include "tests/support/ClockFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

using namespace vremix;
using test::findButton;

namespace {

class ClockScreenSaverTest : public test::ClockFixture
{
};

} // namespace

TEST_F(ClockScreenSaverTest, TheMenuStartsTheSaverAndOpensItsWindow)
{
    screenSaver.saver = QStringLiteral("maze");
    auto w = start();
    QAction *now = w->action(QStringLiteral("screenSaver"));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isEnabled());
    EXPECT_EQ(now->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    now->trigger();
    EXPECT_EQ(screenSaver.activations, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.messages.isEmpty()); // a saver that starts needs no word

    // No saver answers: the item says so instead of seeming to do nothing.
    screenSaver.starts = false;
    now->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Screen Saver"));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("xdg-screensaver")));

    QAction *item = w->action(QStringLiteral("saverShellPath"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    auto *window = qobject_cast<systools::ScreenSaverWindow *>(
        w->tools().find(systools::ScreenSaverWindow::windowName()));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Выбор заставки, оболочки, пути "));
    EXPECT_EQ(window->saverField()->text(), QStringLiteral("maze"));
    item->trigger();
    EXPECT_EQ(w->tools().find(systools::ScreenSaverWindow::windowName()), window);

    // "Help" opens topic 11 in the clock's help window.
    QTest::mouseClick(findButton(window, QStringLiteral("Help")), Qt::LeftButton);
    EXPECT_TRUE(w->tools().find(QStringLiteral("Help")));
}
