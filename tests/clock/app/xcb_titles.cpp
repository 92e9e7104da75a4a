// Window titles as the desktop shows them: on a real X server, each window's
// _NET_WM_NAME is exactly its caption.
#include "clock/app/ClockProgram.h"
#include "common/ui/QtPrompts.h"
#include "common/ui/ToolWindow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

QString netWmName(Display *dpy, WId window)
{
    const Atom name = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(dpy, Window(window), name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    XFree(data);
    return text;
}

Display *g_display = nullptr;

} // namespace

TEST(WindowTitles, AreExactlyTheirCaptions)
{
    vremix::clock::configureApplication();
    vremix::ToolWindow settings(QStringLiteral("Настроики"));
    settings.setWindowTitle(QStringLiteral("Настроики"));
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    XSync(g_display, False);
    EXPECT_EQ(netWmName(g_display, settings.winId()), QStringLiteral("Настроики"));

    // A box of the program: its title is the one it was given.
    QString boxTitle;
    QTimer::singleShot(0, [&] {
        // A failed wait still closes the box, or the test would hang in it.
        QWidget *box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            box = QApplication::activeModalWidget();
            return box && box->windowHandle() && box->windowHandle()->isExposed();
        });
        if (!shown) {
            ADD_FAILURE() << "the box was not shown";
            if (box)
                box->close();
            return;
        }
        XSync(g_display, False);
        boxTitle = netWmName(g_display, box->winId());
        box->close();
    });
    vremix::QtPrompts prompts;
    prompts.message(QStringLiteral("Будильник"), QStringLiteral("Вставай"),
                    vremix::MessageIcon::Information, true);
    EXPECT_EQ(boxTitle, QStringLiteral("Будильник"));
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "Xvfb is not installed\n");
        return 77; // skipped
    }
    int number = 160;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QByteArray display = ":" + QByteArray::number(number);
    QProcess server;
    server.start(xvfb, {QString::fromLatin1(display), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted())
        return 1;
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QThread::msleep(25);
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QApplication app(argc, argv);
        g_display = XOpenDisplay(display.constData());
        result = RUN_ALL_TESTS();
        if (g_display)
            XCloseDisplay(g_display);
    }
    server.terminate();
    server.waitForFinished(3000);
    return result;
}
