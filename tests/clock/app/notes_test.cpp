// The clock's "Записки" menu with real notes: the razezez program beside the
// clock, started and closed through the desktop services the clock runs with.
#include "common/Profile.h"
#include "common/platform/linux/XdgDesktop.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/NoteSupport.h"

#include <QFile>
#include <QTest>

using namespace vremix;

namespace {

class ClockNotesTest : public test::ClockFixture
{
protected:
    void SetUp() override
    {
        // The clock starts the note from its own folder; the note keeps its
        // files there, named after the user it runs as.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(RAZEZEZ_PROGRAM), dir.filePath(QStringLiteral("razezez"))));
        session = &desktopServices;
    }
    void TearDown() override
    {
        // A note a failed test left open goes with it.
        desktopServices.closeNote(1);
    }
    QString noteFile(const QString &literal) const { return dir.filePath(user + literal); }

    test::PrivateSocketFolder sockets;
    const QString user = Profile::systemUserName();
    XdgDesktop desktopServices{dir.filePath(QStringLiteral("config")), dir.path(), user};
};

} // namespace

TEST_F(ClockNotesTest, TheMenuOpensAndClosesARealNote)
{
    // What the user typed the last time, written with bare LF: the note's own
    // save ends its lines with CR LF.
    test::writeAll(noteFile(QStringLiteral(" razezez1.txt")), toCp1251(u"Позвонить маме\nв 18:00"));
    auto w = start();
    QAction *item = w->action(QStringLiteral("note1"));
    ASSERT_TRUE(item->isEnabled());
    ASSERT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(w->settings().desktop.notes[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::noteAnswers(1, user); }, 10000));
    EXPECT_FALSE(QFile::exists(noteFile(QStringLiteral(" razezez.ini"))));

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(w->settings().desktop.notes[0]);
    // The note saves and its channel closes as it ends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !test::noteAnswers(1, user) && sockets.entries().isEmpty(); }, 10000));
    EXPECT_EQ(test::readAll(noteFile(QStringLiteral(" razezez1.txt"))),
              toCp1251(u"Позвонить маме\r\nв 18:00\r\n"));
    const IniFile ini(noteFile(QStringLiteral(" razezez.ini")));
    EXPECT_EQ(ini.readInteger(u"1", u"Сверху", 0), 100);
    EXPECT_EQ(ini.readInteger(u"1", u"Ширина", 0), 320);
    EXPECT_EQ(ini.readString(u"1", u"Тема", {}), QStringLiteral("MacOS (internal)"));
}
