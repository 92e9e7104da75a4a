// The XKB backend against a real X server with two layouts.
#include "common/platform/linux/XkbKeyboardLayout.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>

using namespace vremix;

TEST(XkbKeyboardLayout, FollowsTheActiveGroup)
{
    // Both tools are looked up on PATH; if either is missing, the test is skipped rather than
    // failed.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    if (xvfb.isEmpty() || setxkbmap.isEmpty())
        VREMIX_SKIP_WITHOUT_TOOL("Xvfb or setxkbmap is not installed");
    // Display numbers are tried upwards from 140 until one has no lock file, so a display that is
    // already in use is not taken.
    int number = 140;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString display = QStringLiteral(":%1").arg(number);
    QProcess server;
    vremix::test::endsWithTest(server);
    server.start(xvfb, {display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    // Waits up to 200 × 25 ms, which is 5 s, for the server's socket to appear.
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QTest::qWait(25);
    ASSERT_TRUE(QFile::exists(socket));
    // This sets two layouts, so group 0 is us and group 1 is ru.
    ASSERT_EQ(QProcess::execute(setxkbmap, {QStringLiteral("-display"), display,
                                            QStringLiteral("-layout"), QStringLiteral("us,ru")}),
              0);

    {
        XkbKeyboardLayout layout(display.toLatin1());
        ASSERT_TRUE(layout.available());
        // No group has been switched yet, so this is the code for group 0.
        EXPECT_EQ(layout.currentCode(), QStringLiteral("00000409"));

        Display *dpy = XOpenDisplay(display.toLatin1().constData());
        ASSERT_TRUE(dpy);
        // The group is locked through a second connection, and XSync flushes that request before
        // the layout object is queried again.
        XkbLockGroup(dpy, XkbUseCoreKbd, 1);
        XSync(dpy, False);
        EXPECT_EQ(layout.currentCode(), QStringLiteral("00000419"));
        XCloseDisplay(dpy);
    }
    // A display that cannot be opened leaves the backend unavailable instead of failing the test.
    EXPECT_FALSE(XkbKeyboardLayout(QByteArray(":9999")).available());
    server.terminate();
    server.waitForFinished(3000);
}
