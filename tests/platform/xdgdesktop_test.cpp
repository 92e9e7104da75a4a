/*
 * Exercises XdgDesktop against a temporary directory that holds separate config and home folders
 * and a fixed user name. The tests cover the autostart entry being written and removed, the
 * quoting of its Exec line, where the marquee text is stored, and asking a running note to quit.
 * The marquee text goes to the platform store while there is no xscreensaver file, and into that
 * file once it exists. The quit request reaches the note over a local socket whose name is built
 * from the note number and the user.
 */
#include "common/platform/linux/XdgDesktop.h"

#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vremix;

namespace {

class XdgDesktopTest : public ::testing::Test
{
protected:
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    // Each call builds a new XdgDesktop over the same paths, so whatever one call changes is kept
    // only in files on disk.
    XdgDesktop desktop() const { return XdgDesktop(config(), home(), QStringLiteral("ivan")); }
    // Only home is made before each test; nothing exists under config when a test starts.
    void SetUp() override { QDir(dir.path()).mkpath(QStringLiteral("home")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(XdgDesktopTest, AutostartEntryComesAndGoes)
{
    XdgDesktop d = desktop();
    // A fresh temporary directory holds no autostart entry, so autostart starts off.
    EXPECT_FALSE(d.autostartEnabled());
    // The program path contains a space, which is why the Exec line checked below must carry it
    // quoted.
    ASSERT_TRUE(d.setAutostart(true, QStringLiteral("/opt/my clock/clock")));
    EXPECT_TRUE(d.autostartEnabled());
    const QString entry = QString::fromUtf8(test::readAll(d.autostartFile()));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/my clock/clock\"\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    ASSERT_TRUE(d.setAutostart(false, QString()));
    EXPECT_FALSE(d.autostartEnabled());
    // Turning autostart off when no entry exists still reports success, so the call can be
    // repeated.
    EXPECT_TRUE(d.setAutostart(false, QString())); // already off
}

TEST_F(XdgDesktopTest, ExecQuoting)
{
    // quoteExec always wraps the path in double quotes, even when nothing inside needs escaping.
    EXPECT_EQ(XdgDesktop::quoteExec(QStringLiteral("/a/b")), QStringLiteral("\"/a/b\""));
    // Worked case: $, backquote, double quote and backslash each gain a leading backslash, while %
    // is doubled instead, so /a/$x`"\% becomes /a/\$x\`\"\\%% inside the quotes.
    EXPECT_EQ(XdgDesktop::quoteExec(QStringLiteral("/a/$x`\"\\%")),
              QStringLiteral("\"/a/\\$x\\`\\\"\\\\%%\""));
}

TEST_F(XdgDesktopTest, MarqueeTextGoesToXscreensaverOrTheStore)
{
    XdgDesktop d = desktop();
    ASSERT_TRUE(d.setMarqueeText(QStringLiteral("Нет текста")));
    EXPECT_EQ(IniFile(d.platformStoreFile()).readString(u"Screen Saver.Marquee", u"Text", {}),
              QStringLiteral("Нет текста"));

    // Once an xscreensaver file exists it is used instead of the store, and its other lines must
    // keep their text and order.
    test::writeAll(d.xscreensaverFile(),
                   "timeout:\t0:10:00\ntextLiteral:\tXScreenSaver\nmode:\trandom\n");
    ASSERT_TRUE(d.setMarqueeText(QStringLiteral("Обед\nв час")));
    // The existing textLiteral line is replaced in place, and the newline in the text is written
    // as a backslash and n, so the value stays on a single line.
    EXPECT_EQ(
        test::readAll(d.xscreensaverFile()),
        QStringLiteral("timeout:\t0:10:00\ntextLiteral:\tОбед\\nв час\nmode:\trandom\n").toUtf8());
    // This file has no textLiteral line yet, so the setting is appended after the last line.
    test::writeAll(d.xscreensaverFile(), "timeout:\t0:10:00\n");
    ASSERT_TRUE(d.setMarqueeText(QStringLiteral("Привет")));
    EXPECT_EQ(test::readAll(d.xscreensaverFile()),
              QStringLiteral("timeout:\t0:10:00\ntextLiteral:\tПривет\n").toUtf8());
}

TEST_F(XdgDesktopTest, NotesAreAskedToQuitThroughTheirChannel)
{
    XdgDesktop d = desktop();
    // closeNote returns false when nothing is listening on that note's channel.
    EXPECT_FALSE(d.closeNote(3)); // no note 3 running: nothing to ask

    QLocalServer note;
    // The test plays the running note by listening on the channel name that closeNote connects to.
    ASSERT_TRUE(note.listen(noteChannelName(3, QStringLiteral("ivan"))));
    QByteArray received;
    QObject::connect(&note, &QLocalServer::newConnection, [&] {
        QLocalSocket *s = note.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&received, s] { received += s->readAll(); });
    });
    EXPECT_TRUE(d.closeNote(3));
    // The request is the single line "quit" ended by a newline.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == QByteArray("quit\n"); }));
    EXPECT_EQ(noteWindowTitle(3), QStringLiteral("Записка - 3"));
}
