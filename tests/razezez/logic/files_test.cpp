/*
 * Tests NoteFiles, which maps a profile and a note number to two files. One is an ini file shared
 * by all of a user's notes, with a section named by the note number; the other is a text file for
 * that note alone. Both are written in CP1251 with CRLF line ends. load returns the placement, the
 * text if there is any, and a list of problems; save writes the section and the text and returns
 * its own problems. Files that load refused are never overwritten. The fixed time passed to save
 * is what the age of leftover files is measured against.
 */
#include "razezez/logic/NoteFiles.h"

#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vremix;
using namespace vremix::razezez;

namespace {

class NoteFilesTest : public ::testing::Test
{
protected:
    // Both folder arguments point to the temporary directory, so every file lands directly in it
    // and is named after the user.
    Profile profile(const QString &user = QStringLiteral("ivan")) const
    {
        return Profile(dir.path(), dir.path(), QString(), user);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QString &text) const
    {
        test::writeAll(file(name), toCp1251(text));
    }
    // Reads the file as CP1251, the encoding the note uses for both of its files.
    QString read(const QString &name) const { return fromCp1251(test::readAll(file(name))); }
    QStringList files() const
    {
        // System entries are listed too, so a FIFO or other special file would show up here.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    const QDateTime now{QDate(2026, 12, 15), QTime(9, 0), Qt::UTC};
};

NotePlacement placement(int top, int left, int width, int height, const QString &skin)
{
    return NotePlacement{top, left, width, height, skin};
}

} // namespace

TEST_F(NoteFilesTest, AFirstUseGivesTheDefaultsAndWritesNothing)
{
    NoteFiles note(profile(), 3);
    EXPECT_EQ(note.settingsPath(), file(QStringLiteral("ivan razezez.ini")));
    EXPECT_EQ(note.textPath(), file(QStringLiteral("ivan razezez3.txt")));
    const NoteFiles::Loaded loaded = note.load();
    // These are the defaults when nothing is on disk: top 100, left 50, width 320, height 250 and
    // the built-in skin.
    EXPECT_EQ(loaded.placement, placement(100, 50, 320, 250, QStringLiteral("MacOS (internal)")));
    EXPECT_FALSE(loaded.text.has_value());
    EXPECT_TRUE(loaded.problems.isEmpty());
    // Loading creates no file at all.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(NoteFilesTest, SaveWritesTheSectionAndTheTextAsTheOriginalDid)
{
    NoteFiles note(profile(), 3);
    note.load();
    // save returns an empty list when every write has succeeded.
    EXPECT_TRUE(note.save(placement(10, 20, 400, 300, QStringLiteral("Pulsar")),
                          QStringLiteral("Купить хлеб\nмолоко"), now)
                    .isEmpty());
    // The keys are written in a fixed order (top, left, width, height, theme), each line ended by
    // CRLF.
    EXPECT_EQ(read(QStringLiteral("ivan razezez.ini")),
              QStringLiteral("[3]\r\nСверху=10\r\nСлева=20\r\nШирина=400\r\nДлина=300\r\n"
                             "Тема=Pulsar\r\n"));
    // The memo's \n becomes CRLF, and a CRLF is also added after the last line.
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez3.txt"))),
              toCp1251(QStringLiteral("Купить хлеб\r\nмолоко\r\n")));
    // The lock is gone with the save.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("ivan razezez.ini"),
                                    QStringLiteral("ivan razezez3.txt")}));

    NoteFiles again(profile(), 3);
    const NoteFiles::Loaded loaded = again.load();
    EXPECT_EQ(loaded.placement, placement(10, 20, 400, 300, QStringLiteral("Pulsar")));
    EXPECT_EQ(loaded.text, QStringLiteral("Купить хлеб\nмолоко"));
}

TEST_F(NoteFilesTest, OtherSectionsAndKeysStayWhereTheyAre)
{
    // Section 3 holds its keys out of order, plus a key that NoteFiles does not use.
    write(QStringLiteral("ivan razezez.ini"),
          QStringLiteral("[1]\r\nСверху=5\r\nСлева=6\r\n\r\n[3]\r\nДлина=111\r\nЦвет=желтый\r\n"
                         "Сверху=7\r\n\r\n[2]\r\nТема=Pulsar\r\n"));
    NoteFiles note(profile(), 3);
    // Keys found in the file win (top 7, height 111), and the missing ones take the defaults.
    EXPECT_EQ(note.load().placement,
              placement(7, 50, 320, 111, QStringLiteral("MacOS (internal)")));
    // save updates the keys that exist in place, keeps the unknown key, and appends the missing
    // keys at the end of the section before the blank line; sections 1 and 2 are left as they
    // were.
    note.save(placement(8, 9, 330, 260, QStringLiteral("Лён")), QString(), now);
    EXPECT_EQ(read(QStringLiteral("ivan razezez.ini")),
              QStringLiteral("[1]\r\nСверху=5\r\nСлева=6\r\n\r\n[3]\r\nДлина=260\r\nЦвет=желтый\r\n"
                             "Сверху=8\r\nСлева=9\r\nШирина=330\r\nТема=Лён\r\n\r\n[2]\r\n"
                             "Тема=Pulsar\r\n"));
    // An empty memo is an empty file.
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez3.txt"))), QByteArray());
}

TEST_F(NoteFilesTest, NotesSavingInTurnKeepEachOthersSections)
{
    // Both loaded before either saves, as two notes running side by side.
    NoteFiles one(profile(), 1);
    NoteFiles two(profile(), 2);
    one.load();
    two.load();
    // two loaded before one saved, yet section 1 must survive two's save, so save cannot just
    // write back the file as load saw it.
    one.save(placement(1, 1, 100, 100, QStringLiteral("Pulsar")), QStringLiteral("раз"), now);
    two.save(placement(2, 2, 200, 200, QStringLiteral("Pulsar")), QStringLiteral("два"), now);
    const IniFile ini(file(QStringLiteral("ivan razezez.ini")));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(ini.readInteger(u"1", u"Ширина", 0), 100);
    EXPECT_EQ(ini.readInteger(u"2", u"Ширина", 0), 200);
}

TEST_F(NoteFilesTest, NotesSavingAtOnceLoseNoSection)
{
    // One note saved over and over while another process adds a section a
    // save: a save that read the file before another's write and wrote after
    // it would drop that section for good.
    QProcess a;
    QProcess b;
    // Process a saves note 1 150 times with widths 100 to 249, while process b saves notes 100 to
    // 249 once each, each note's width equal to its number.
    a.start(QStringLiteral(NOTE_SAVER),
            {dir.path(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("150")});
    b.start(QStringLiteral(NOTE_SAVER),
            {dir.path(), QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("150")});
    // Each process gets up to two minutes to finish.
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    const IniFile ini(file(QStringLiteral("ivan razezez.ini")));
    // That is 150 sections from b plus section 1, 151 in all.
    EXPECT_EQ(ini.sections().size(), 151);
    // Note 1's last save had i = 149, so its width is 100 + 149 = 249.
    EXPECT_EQ(ini.readInteger(u"1", u"Ширина", 0), 249);
    for (int n = 100; n < 250; ++n)
        EXPECT_EQ(ini.readInteger(QString::number(n), u"Ширина", 0), n) << n;
}

TEST_F(NoteFilesTest, EachUserAndNumberHasItsOwnFiles)
{
    struct Case
    {
        QString user;
        int number;
        QString section;
        QString textFile;
    };
    const Case cases[] = {
        {QStringLiteral("ivan"), 3, QStringLiteral("3"), QStringLiteral("ivan razezez3.txt")},
        {QStringLiteral("olga"), 3, QStringLiteral("3"), QStringLiteral("olga razezez3.txt")},
        {QStringLiteral("ivan"), 7, QStringLiteral("7"), QStringLiteral("ivan razezez7.txt")},
        {QStringLiteral("ivan"), 0, QStringLiteral("0"), QStringLiteral("ivan razezez0.txt")},
        {QStringLiteral("ivan"), -2, QStringLiteral("-2"), QStringLiteral("ivan razezez-2.txt")},
        {QStringLiteral("ivan"), 12345, QStringLiteral("12345"),
         QStringLiteral("ivan razezez12345.txt")},
    };
    for (const Case &c : cases) {
        // The cases include zero, a negative number, and two users sharing note number 3.
        NoteFiles note(profile(c.user), c.number);
        note.load();
        note.save(placement(c.number, 1, 100, 100, c.user), c.user + u' ' + c.section, now);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textFile.toStdString());
        NoteFiles note(profile(c.user), c.number);
        // The section is the decimal number with its sign, and the text file name adds that same
        // number after " razezez".
        EXPECT_EQ(note.section(), c.section);
        EXPECT_EQ(note.textPath(), file(c.textFile));
        const NoteFiles::Loaded loaded = note.load();
        EXPECT_EQ(loaded.text, c.user + u' ' + c.section);
        EXPECT_EQ(loaded.placement, placement(c.number, 1, 100, 100, c.user));
        // Each user has their own ini file, so section 3 for two users never collides.
        EXPECT_EQ(IniFile(file(c.user + QStringLiteral(" razezez.ini")))
                      .readInteger(c.section, u"Сверху", 999),
                  c.number);
    }
}

TEST_F(NoteFilesTest, OddPlacementsAreBounded)
{
    struct Case
    {
        QString section;
        NotePlacement loaded;
    };
    const QString macos = QStringLiteral("MacOS (internal)");
    // Worked bounds: widths and heights below 40 become 40 (0 and -3 both do), and values above
    // 8192 become 8192. Top and left are held to the 16-bit range, so 99999 becomes 32767 and
    // -2147483648 becomes -32768. Non-numeric or empty numbers fall back to the defaults, while an
    // empty theme stays empty.
    const Case cases[] = {
        {QStringLiteral("Сверху=-5\r\nСлева=-40\r\nШирина=600\r\nДлина=500\r\n"),
         placement(-5, -40, 600, 500, macos)},
        {QStringLiteral("Ширина=0\r\nДлина=-3\r\n"), placement(100, 50, 40, 40, macos)},
        {QStringLiteral("Ширина=1000000\r\nДлина=2147483647\r\n"),
         placement(100, 50, 8192, 8192, macos)},
        {QStringLiteral("Сверху=99999\r\nСлева=-2147483648\r\n"),
         placement(32767, -32768, 320, 250, macos)},
        {QStringLiteral("Сверху=abc\r\nШирина=\r\nТема=\r\n"), placement(100, 50, 320, 250, {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        // The ini file is rewritten for each case, so the cases cannot affect one another.
        write(QStringLiteral("ivan razezez.ini"), QStringLiteral("[4]\r\n") + c.section);
        NoteFiles note(profile(), 4);
        EXPECT_EQ(note.load().placement, c.loaded);
    }
}

TEST_F(NoteFilesTest, RefusedFilesAreToldOnceAndNeverOverwritten)
{
    // A folder where the settings file should be, a FIFO where the text should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ivan razezez.ini")));
    // Opening a FIFO for reading can block until a writer appears; load is expected to reject it
    // as not a regular file.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(file(QStringLiteral("ivan razezez5.txt"))).constData(), 0600),
        0);
    NoteFiles note(profile(), 5);
    const NoteFiles::Loaded loaded = note.load();
    // With the settings file refused, load gives the default-constructed placement.
    EXPECT_EQ(loaded.placement, NotePlacement());
    EXPECT_FALSE(loaded.text.has_value());
    // There is one problem per refused file, the settings file first and the text file second.
    ASSERT_EQ(loaded.problems.size(), 2);
    EXPECT_TRUE(loaded.problems[0].contains(file(QStringLiteral("ivan razezez.ini"))));
    EXPECT_EQ(loaded.problems[1],
              QStringLiteral("Не удалось открыть файл «%1»: это не обычный файл. Записка его не "
                             "перезапишет.")
                  .arg(file(QStringLiteral("ivan razezez5.txt"))));

    // The refusals were reported by load, so save reports nothing and leaves the folder a folder
    // and the FIFO a FIFO.
    EXPECT_TRUE(note.save(NotePlacement(), QStringLiteral("текст"), now).isEmpty());
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("ivan razezez.ini"))).isDir());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(file(QStringLiteral("ivan razezez5.txt"))).constData(), &st),
              0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(NoteFilesTest, ATooLargeTextIsLeftAlone)
{
    QFile big(file(QStringLiteral("ivan razezez2.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // This makes the file one byte past the size limit.
    ASSERT_TRUE(big.resize(NoteFiles::kMaxTextSize + 1));
    big.close();
    NoteFiles note(profile(), 2);
    const NoteFiles::Loaded loaded = note.load();
    EXPECT_FALSE(loaded.text.has_value());
    ASSERT_EQ(loaded.problems.size(), 1);
    EXPECT_TRUE(loaded.problems[0].contains(QStringLiteral("он больше 16 МиБ")));
    // The oversized file is neither loaded nor replaced by save; its size stays the same.
    EXPECT_TRUE(note.save(NotePlacement(), QStringLiteral("текст"), now).isEmpty());
    EXPECT_EQ(QFileInfo(big).size(), NoteFiles::kMaxTextSize + 1);
}

TEST_F(NoteFilesTest, ATextTooLargeToOpenIsNotWrittenAndTheOldOneStays)
{
    NoteFiles note(profile(), 4);
    note.load();
    ASSERT_TRUE(note.save(NotePlacement(), QStringLiteral("старый текст"), now).isEmpty());
    const QByteArray before = test::readAll(file(QStringLiteral("ivan razezez4.txt")));
    // One byte over the bound once written with its final line break.
    const QString huge(NoteFiles::kMaxTextSize - 1, u'ж');
    // The text write is refused with a single problem naming the file, while the placement is
    // still written.
    const QStringList problems = note.save(placement(5, 6, 300, 200, QString()), huge, now);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(file(QStringLiteral("ivan razezez4.txt"))));
    // The old bytes are unchanged, so the refusal comes before the file is touched.
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez4.txt"))), before);
    const NoteFiles::Loaded back = NoteFiles(profile(), 4).load();
    EXPECT_TRUE(back.problems.isEmpty());
    EXPECT_EQ(back.text, QStringLiteral("старый текст"));
    // The placement is a file of its own and was saved.
    EXPECT_EQ(back.placement.top, 5);
}

TEST_F(NoteFilesTest, AFailedWriteIsReported)
{
    NoteFiles note(profile(), 3);
    note.load();
    // The text's place is taken by a folder after the note started.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ivan razezez3.txt")));
    // The folder appeared after load, so the refusal only shows up as a write failure that save
    // reports.
    const QStringList problems = note.save(NotePlacement(), QStringLiteral("текст"), now);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("Не удалось записать файл «%1»")
                                           .arg(file(QStringLiteral("ivan razezez3.txt")))));
    // The placement was saved all the same.
    EXPECT_EQ(IniFile(file(QStringLiteral("ivan razezez.ini"))).readInteger(u"3", u"Сверху", 0),
              100);
}

TEST_F(NoteFilesTest, OldLeftoversOfTheTextAreRemovedBySaving)
{
    // These names look like leftover copies of the text file: the text path with a suffix added.
    const QString old = file(QStringLiteral("ivan razezez3.txt.AbCdEf"));
    const QString fresh = file(QStringLiteral("ivan razezez3.txt.GhIjKl"));
    for (const QString &path : {old, fresh})
        test::writeAll(path, "half");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // old is set a minute past kLeftoverAgeSeconds before now, while fresh is only 60 s old.
    ASSERT_TRUE(f.setFileTime(now.addSecs(-IniFile::kLeftoverAgeSeconds - 60),
                              QFileDevice::FileModificationTime));
    f.close();
    QFile g(fresh);
    ASSERT_TRUE(g.open(QIODevice::ReadWrite));
    ASSERT_TRUE(g.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
    g.close();
    NoteFiles note(profile(), 3);
    note.load();
    // Saving deletes leftovers older than the limit and keeps the recent ones.
    note.save(NotePlacement(), QStringLiteral("текст"), now);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
}
