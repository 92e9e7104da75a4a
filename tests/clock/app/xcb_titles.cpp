// On a real X server: each window's _NET_WM_NAME is exactly its caption, and
// the idle clock maps no web engine, OpenGL driver, Qt Multimedia or OpenSSL.
#include "clock/app/ClockProgram.h"
#include "common/ui/QtPrompts.h"
#include "common/ui/ToolWindow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

namespace {

// Whether a top-level window of the process is on the screen.
bool hasWindow(Display *dpy, qint64 pid)
{
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            found = items == 1 && qint64(*reinterpret_cast<unsigned long *>(data)) == pid;
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

TEST(IdleClock, MapsNeitherTheWebEngineNorOpenGLNorMultimedia)
{
    // The clock from a folder of its own, so its files land there.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CLOCK_PROGRAM), dir.filePath(QStringLiteral("clock"))));
    QProcess clock;
    clock.setProgram(dir.filePath(QStringLiteral("clock")));
    clock.setWorkingDirectory(dir.path());
    clock.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    clock.start();
    ASSERT_TRUE(clock.waitForStarted());
    const bool shown =
        QTest::qWaitFor([&] { return hasWindow(g_display, clock.processId()); }, 20000);
    QFile mapsFile(QStringLiteral("/proc/%1/maps").arg(clock.processId()));
    ASSERT_TRUE(mapsFile.open(QIODevice::ReadOnly));
    const QByteArray maps = mapsFile.readAll();
    clock.terminate();
    clock.waitForFinished(10000);
    ASSERT_TRUE(shown);
    // The OpenGL dispatch libraries come with QtGui; the drivers (Mesa, LLVM)
    // would come with a GL context, which only the informer viewer makes.
    // OpenSSL and its providers come with the first cipher job.
    for (const char *library :
         {"libQt6WebEngine", "libQt6Multimedia", "_dri.so", "libgallium", "libLLVM", "libGLX_mesa",
          "libEGL_mesa", "libcrypto.so", "ossl-modules/legacy.so"})
        EXPECT_FALSE(maps.contains(library)) << library;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "Xvfb is not installed\n");
        return vremix::test::toolsRequired() ? 1 : 77; // failed, or skipped
    }
    int number = 160;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QByteArray display = ":" + QByteArray::number(number);
    QProcess server;
    vremix::test::endsWithTest(server);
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
