/*
 * Exercises IniFile by writing CP1251 text into a fresh temporary folder, opening it with IniFile,
 * and comparing what it reads, what toText gives and what save leaves on disk. The lookup cases
 * cover case-insensitive sections and keys, the first match winning, trimmed values and hex
 * integers. The edit cases cover in-place changes that keep order, comments and blank lines. Other
 * cases cover every kind of line end, dates and times through a FormatSettings profile, bounds on
 * value length and file size, and saves that write only on change and never leave a partial file.
 * The last cases cover refusing non-regular files and removing stale temporary files left by
 * interrupted saves.
 */
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace vremix;
using vremix::test::readAll;
using vremix::test::writeAll;

namespace {

// Each test gets its own QTemporaryDir, so the default t.ini name never meets a file from another
// test, and the folder goes away when the test ends.
class IniFileTest : public ::testing::Test
{
protected:
    // With no argument this is the file most tests use; other names give sibling files in the same
    // folder.
    QString path(const QString &name = QStringLiteral("t.ini")) const { return dir.filePath(name); }
    // Replaces the whole file with the text passed through toCp1251; tests call it before building
    // an IniFile on the path, so the object starts from this content.
    void write(const QString &text) { writeAll(path(), toCp1251(text)); }
    // Reads the saved bytes back through fromCp1251, so results can be compared as text.
    QString onDisk() const { return fromCp1251(readAll(path())); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, ReadsWithProfileStringRules)
{
    // The input mixes a key before any section, a comment line, the same section twice in another
    // letter case, and a key repeated in another case with padding. It also holds a hex value, a
    // non-number, an empty value and a line without '='.
    write(QStringLiteral("top=ignored\r\n"
                         "; comment=no\r\n"
                         "[НАСТРОЙКИ]\r\n"
                         "  СЛЕВА = 10 \r\n"
                         "Слева=20\r\n"
                         "Текст=  с пробелами  \r\n"
                         "Шестнадцать=$10\r\n"
                         "Буква=1a\r\n"
                         "Флаг=5\r\n"
                         "Пусто=\r\n"
                         "строка без знака\r\n"
                         "[Настройки]\r\n"
                         "Второй=1\r\n"
                         "[Other]\r\n"
                         "Key=x\r\n"));
    const IniFile ini(path());
    struct Case
    {
        const char16_t *section;
        const char16_t *key;
        int expected;
    };
    // Each row gives a section, a key and what readInteger must return with -1 as default; -1
    // means no usable value was found.
    const Case ints[] = {
        {u"настройки", u"слева", 10},  // case-insensitive, first key wins, blanks trimmed
        {u"Настройки", u"Второй", -1}, // a repeated section is never reached
        {u"Настройки", u"Шестнадцать", 16},
        {u"Настройки", u"Буква", -1}, // not a number: the default
        {u"Настройки", u"Пусто", -1},
        {u"Настройки", u"Нет", -1},
        {u"Нет", u"Слева", -1},
        {u"", u"top", -1}, // lines before any section belong to none
    };
    for (const Case &c : ints)
        EXPECT_EQ(ini.readInteger(QStringView(c.section), QStringView(c.key), -1), c.expected)
            << QString::fromUtf16(c.key).toStdString();
    // A value of 5 counts as true, while an empty value falls back to the default.
    EXPECT_TRUE(ini.readBool(u"Настройки", u"Флаг", false));
    EXPECT_FALSE(ini.readBool(u"Настройки", u"Пусто", false));
    // Blanks around the value are trimmed; the space inside it stays.
    EXPECT_EQ(ini.readString(u"Настройки", u"Текст", QString()), QStringLiteral("с пробелами"));
    EXPECT_EQ(ini.readString(u"OTHER", u"key", QString()), QStringLiteral("x"));
    // sections lists every header as written and in file order, duplicates included, even though
    // the second one can never answer a lookup.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("НАСТРОЙКИ"), QStringLiteral("Настройки"),
                                           QStringLiteral("Other")}));
    // keys keeps the original spelling of the first key rather than the spelling used in the
    // query.
    EXPECT_EQ(ini.keys(u"Настройки").first(), QStringLiteral("СЛЕВА"));
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndSaveCreatesIt)
{
    // The file does not exist yet: reads give defaults, and save must create it with the header
    // first and CRLF line ends.
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"S", u"K", QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.writeString(u"S", u"K", QStringLiteral("значение"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path()), toCp1251(QStringLiteral("[S]\r\nK=значение\r\n")));
}

TEST_F(IniFileTest, WritesKeepOrderAndForeignLines)
{
    // The comment line before [A] and the blank line ending [A] must both survive the edits below.
    write(QStringLiteral("; head\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"));
    IniFile ini(path());
    ini.writeString(u"a", u"X", QStringLiteral("10"));  // replaced in place, spelling kept
    ini.writeString(u"A", u"new", QStringLiteral("n")); // appended before the blank line
    ini.writeString(u"C", u"k", QStringLiteral("c"));   // new section at the end
    ini.writeInteger(u"B", u"z", 3);                    // same value: no change
    ASSERT_TRUE(ini.save());
    // The new key lands after y=2 but before the blank line, and [C] is appended right after B's
    // last line with no blank line added.
    EXPECT_EQ(onDisk(), QStringLiteral("; head\r\n[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n"
                                       "[C]\r\nk=c\r\n"));
    // Reading the saved file again confirms the key order, not just the text.
    EXPECT_EQ(IniFile(path()).keys(u"A"),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("new")}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    write(QStringLiteral("[A]\r\nx=1\r\n[B]\r\ny=2\r\nw=3\r\n[C]\r\nz=3\r\n"));
    IniFile ini(path());
    // The section name matches in any case; the header and all its lines go.
    ini.eraseSection(u"b");
    // Only the key line goes; the [C] header stays even though the section is now empty, as the
    // toText check shows.
    ini.deleteKey(u"C", u"Z");
    ini.writeString(u"A", u"x", QStringLiteral("5"));
    EXPECT_FALSE(ini.sectionExists(u"B"));
    EXPECT_EQ(ini.readInteger(u"A", u"x", 0), 5);
    EXPECT_FALSE(ini.valueExists(u"C", u"z"));
    // toText gives the text a save would write, without touching the disk.
    EXPECT_EQ(ini.toText(), QStringLiteral("[A]\r\nx=5\r\n[C]\r\n"));
}

TEST_F(IniFileTest, LineEndsOfEveryKind)
{
    // Raw bytes, not converted: lone CR, lone LF, CRLF and CR followed by CRLF must all end a
    // line, and the last line has no line end at all.
    writeAll(path(), QByteArray("[A]\rx=1\r[B]\ny=2\r\n[C]\r\r\nz=3"));
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger(u"A", u"x", 0), 1);
    EXPECT_EQ(ini.readInteger(u"B", u"y", 0), 2);
    EXPECT_EQ(ini.readInteger(u"C", u"z", 0), 3);
}

TEST_F(IniFileTest, DatesAndTimesUseTheGivenProfile)
{
    // Dates and times are doubles: a whole day count and a fraction of a day.
    const FormatSettings ru = FormatSettings::russian();
    IniFile ini(path());
    ini.writeDate(u"S", u"d", 28031.0, ru);
    // Half a day plus 5 of the 1440 minutes in a day, which is why the text reads 12:05:00.
    ini.writeTime(u"S", u"t", 0.5 + 5.0 / 1440, ru);
    // This is not a valid time, so readTime below must return its default of 7.0.
    ini.writeString(u"S", u"bad", QStringLiteral("25:61"));
    EXPECT_EQ(ini.readString(u"S", u"d", {}), QStringLiteral("28.09.1976"));
    EXPECT_EQ(ini.readString(u"S", u"t", {}), QStringLiteral("12:05:00"));
    // The date text written with the profile reads back to the same day count.
    EXPECT_DOUBLE_EQ(ini.readDate(u"S", u"d", 1.0, ru), 28031.0);
    EXPECT_NEAR(ini.readTime(u"S", u"t", 1.0, ru), 0.5 + 5.0 / 1440, 1e-9);
    EXPECT_DOUBLE_EQ(ini.readTime(u"S", u"bad", 7.0, ru), 7.0);
    // A missing key also yields the default.
    EXPECT_DOUBLE_EQ(ini.readDate(u"S", u"missing", 99999.0, ru), 99999.0);
}

TEST_F(IniFileTest, LongValuesAreCutAndLineBreaksCannotSplitAValue)
{
    IniFile ini(path());
    // 5000 characters is more than kMaxValueLength; the value comes back cut to exactly that
    // bound.
    ini.writeString(u"S", u"long", QString(5000, u'я'));
    // The embedded line breaks and header must not survive as lines: after reload there is no
    // [Evil] section and S still has just two keys.
    ini.writeString(u"S", u"multi", QStringLiteral("a\r\n[Evil]\r\nb"));
    ASSERT_TRUE(ini.save());
    const IniFile back(path());
    EXPECT_EQ(back.readString(u"S", u"long", {}).size(), IniFile::kMaxValueLength);
    EXPECT_FALSE(back.sectionExists(u"Evil"));
    EXPECT_EQ(back.keys(u"S").size(), 2);
}

TEST_F(IniFileTest, SaveIsAtomicAndOnlyWhenChanged)
{
    write(QStringLiteral("[A]\r\nx=1\r\n"));
    IniFile ini(path());
    // Nothing was changed, so save succeeds without writing.
    EXPECT_TRUE(ini.save()); // nothing changed: nothing written
    EXPECT_FALSE(ini.isModified());
    ini.writeInteger(u"A", u"x", 2);
    ASSERT_TRUE(ini.save());
    // No temporary file is left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});

    // The parent folders do not exist and save does not create them, so it reports failure.
    IniFile nowhere(dir.filePath(QStringLiteral("missing/dir/t.ini")));
    nowhere.writeInteger(u"A", u"x", 1);
    EXPECT_FALSE(nowhere.save());
}

TEST_F(IniFileTest, ATextTooLargeToReadIsNotWrittenAndTheOldFileStays)
{
    write(QStringLiteral("[A]\r\nx=1\r\n"));
    const QByteArray before = readAll(path());
    IniFile ini(path());
    // Just over the bound once saved: a file no reader would load again, and
    // so one no save would replace.
    const QString value(2000, u'ж');
    // Each value alone is 2000 single-byte characters, so one key more than kMaxFileSize / 2000
    // exceeds the bound whatever the key names add.
    const int keys = int(IniFile::kMaxFileSize / 2000) + 1;
    for (int i = 0; i < keys; ++i)
        ini.writeString(u"Много", QString::number(i), value);
    ASSERT_GT(toCp1251(ini.toText()).size(), IniFile::kMaxFileSize);
    // Save refuses, the old bytes stay as they were, and reading the old file reports no problem.
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(readAll(path()), before);
    const IniFile back(path());
    EXPECT_FALSE(back.readProblem());
    EXPECT_EQ(back.readInteger(u"A", u"x", 0), 1);

    // One key fewer than the bound allows is written and loads.
    IniFile fits(path());
    // Each line costs 2000 value bytes plus at most 12 for the numeric key, '=' and CRLF; 64 bytes
    // are left over for the headers and x=1, so this count stays under the bound.
    const int fitting = int((IniFile::kMaxFileSize - 64) / (2000 + 12));
    for (int i = 0; i < fitting; ++i)
        fits.writeString(u"Много", QString::number(i), value);
    ASSERT_LE(toCp1251(fits.toText()).size(), IniFile::kMaxFileSize);
    EXPECT_TRUE(fits.save());
    const IniFile large(path());
    EXPECT_FALSE(large.readProblem());
    // Every written key must load back from the large file.
    EXPECT_EQ(large.keys(u"Много").size(), fitting);
}

TEST_F(IniFileTest, NewKeysGoBeforeTheBlankLinesAtASectionsEnd)
{
    struct Case
    {
        const char *name;
        QString before;
        QString after;
    };
    // A new key goes after the section's last non-blank line and before its trailing run of blank
    // lines, whitespace-only lines included. A comment line counts as content, so blank lines
    // before it stay where they are.
    const Case cases[] = {
        {"blank lines of every kind", QStringLiteral("[A]\r\nx=1\r\n\r\n  \r\n\t\r\n[B]\r\n"),
         QStringLiteral("[A]\r\nx=1\r\nk=v\r\n\r\n  \r\n\t\r\n[B]\r\n")},
        {"a blank line between keys stays where it is",
         QStringLiteral("[A]\r\nx=1\r\n\r\n; note\r\n\r\n"),
         QStringLiteral("[A]\r\nx=1\r\n\r\n; note\r\nk=v\r\n\r\n")},
        {"a section of blank lines only", QStringLiteral("[A]\r\n\r\n\r\n"),
         QStringLiteral("[A]\r\nk=v\r\n\r\n\r\n")},
        {"after the last key is deleted, before the blank lines that were after it",
         QStringLiteral("[A]\r\nx=1\r\n\r\ny=2\r\n\r\n"),
         QStringLiteral("[A]\r\nx=1\r\nk=v\r\n\r\n\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.before);
        IniFile ini(path());
        // Only the last case has a y; in the others the call finds nothing to delete.
        ini.deleteKey(u"A", u"y");
        ini.writeString(u"A", u"k", QStringLiteral("v"));
        EXPECT_EQ(ini.toText(), c.after);
        EXPECT_EQ(ini.readString(u"A", u"k", {}), QStringLiteral("v"));
    }
}

TEST_F(IniFileTest, ManyNewKeysKeepOrderAndTheFirstOfARepeatedKeyWins)
{
    // The key appears twice, in different case, and the section ends with a blank line that new
    // keys must stay in front of.
    write(QStringLiteral("[S]\r\nдубль=первый\r\nДУБЛЬ=второй\r\n\r\n"));
    IniFile ini(path());
    QStringList expected{QStringLiteral("дубль"), QStringLiteral("ДУБЛЬ")};
    // Two thousand appends check that order holds over many insertions, not just one.
    for (int i = 0; i < 2000; ++i) {
        ini.writeInteger(u"S", QStringLiteral("Ключ%1").arg(i), i);
        expected << QStringLiteral("Ключ%1").arg(i);
    }
    // Both section and key match existing entries in another case, so the value is replaced in
    // place and the expected key list gains nothing.
    ini.writeString(u"s", u"КЛЮЧ7", QStringLiteral("семь")); // an existing key, any case
    // Only the first of the repeated keys is changed; the second keeps its value, as the deletion
    // below shows.
    ini.writeString(u"S", u"Дубль", QStringLiteral("новый"));
    ASSERT_TRUE(ini.save());
    const IniFile back(path());
    EXPECT_EQ(back.keys(u"S"), expected);
    EXPECT_EQ(back.readString(u"S", u"ключ7", {}), QStringLiteral("семь"));
    EXPECT_EQ(back.readInteger(u"S", u"Ключ1999", -1), 1999);
    EXPECT_EQ(back.readString(u"S", u"дубль", {}), QStringLiteral("новый"));
    // Appended keys still come before the trailing blank line.
    EXPECT_TRUE(onDisk().endsWith(QStringLiteral("Ключ1999=1999\r\n\r\n")));

    // Deleting the first of a repeated key lets the next one answer.
    IniFile again(path());
    // The query matches the first line in any case, so the first duplicate is removed and the
    // second now answers.
    again.deleteKey(u"S", u"ДУБЛЬ");
    EXPECT_EQ(again.readString(u"S", u"дубль", {}), QStringLiteral("второй"));
}

TEST_F(IniFileTest, EraseSectionKeepsTheOtherSectionsReachable)
{
    // [a] repeats [A] in another case.
    write(QStringLiteral("[A]\r\na=1\r\n[B]\r\nb=2\r\n[a]\r\nc=3\r\n[C]\r\nd=4\r\n"));
    IniFile ini(path());
    // Only the first matching section is removed.
    ini.eraseSection(u"A"); // the first [A]: the repeated one now answers
    EXPECT_EQ(ini.readInteger(u"a", u"c", 0), 3);
    EXPECT_EQ(ini.readInteger(u"B", u"b", 0), 2);
    ini.writeInteger(u"C", u"e", 5);
    // The new key in C goes at the end of that section, which is also the end of the text.
    EXPECT_EQ(ini.toText(), QStringLiteral("[B]\r\nb=2\r\n[a]\r\nc=3\r\n[C]\r\nd=4\r\ne=5\r\n"));
}

namespace {

// Reads the file on another thread, so a read that blocks fails the test
// instead of hanging it; the reader is then released by opening the FIFO.
std::optional<QString> problemWithoutBlocking(const QString &file)
{
    // The lambda holds its own copy of the path, and std::launch::async puts the read on a new
    // thread.
    auto reading = std::async(std::launch::async, [file] { return IniFile(file).readProblem(); });
    // Releasing the reader matters because the future's destructor and get both wait for the
    // thread; without opening the FIFO for writing, the test would hang here.
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << file.toStdString() << " blocked";
        QFile writer(file);
        if (writer.open(QIODevice::WriteOnly))
            writer.close();
    }
    return reading.get();
}

} // namespace

TEST_F(IniFileTest, OnlyRegularFilesOfABoundedSizeAreRead)
{
    const QString fifo = path(QStringLiteral("fifo.ini"));
    // A FIFO blocks an open for reading until some writer appears, which is what the helper above
    // guards against.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("zero.ini"));
    // A link to /dev/zero gives endless zero bytes when read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    // Sparse, so the test writes nothing; the bound is refused by the size alone.
    const QString huge = path(QStringLiteral("huge.ini"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over kMaxFileSize, made by resizing only.
        ASSERT_TRUE(f.resize(IniFile::kMaxFileSize + 1));
    }

    struct Case
    {
        QString file;
        const char *reason;
    };
    // Each refused file must yield a problem text naming the file and the given reason text.
    const Case refused[] = {
        {fifo, "это не обычный файл"},
        {zero, "это не обычный файл"},
        {folder, "это не обычный файл"},
        {huge, "больше 16 МБ"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        const std::optional<QString> problem = problemWithoutBlocking(c.file);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.file)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QString::fromUtf8(c.reason))) << problem->toStdString();
        // A folder is kept out of the write checks below.
        if (QFileInfo(c.file).isDir())
            continue;
        // Defaults are read, and what was refused is never replaced.
        IniFile ini(c.file);
        EXPECT_TRUE(ini.sections().isEmpty());
        ini.writeInteger(u"S", u"k", 1);
        // Save fails, leaving the refused file as it was.
        EXPECT_FALSE(ini.save());
    }
    // None of the refused files was replaced: the FIFO is still no regular file, the link still
    // points to /dev/zero and the large file keeps its size.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_EQ(QFileInfo(huge).size(), IniFile::kMaxFileSize + 1);

    // A missing file is no problem, and neither is a file at the bound.
    EXPECT_FALSE(IniFile(path(QStringLiteral("missing.ini"))).readProblem().has_value());
    write(QStringLiteral("[S]\r\nk=1\r\n"));
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file is padded with zero bytes to exactly kMaxFileSize, which must still be
        // accepted.
        ASSERT_TRUE(f.resize(IniFile::kMaxFileSize)); // zero bytes after the key
    }
    const IniFile atBound(path());
    EXPECT_FALSE(atBound.readProblem().has_value());
    // Only the first character is compared, since the zero bytes after k=1 sit on the same line.
    EXPECT_EQ(atBound.readString(u"S", u"k", {}).left(1), QStringLiteral("1"));
}

TEST_F(IniFileTest, StaleLeftoversOfInterruptedSavesAreRemoved)
{
    // Times are set on the files, so nothing depends on the clock.
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    // old is exactly kLeftoverAgeSeconds before now and is removed, so a file of exactly that age
    // counts as stale; fresh is 5 seconds younger and is kept.
    const QDateTime old = now.addSecs(-IniFile::kLeftoverAgeSeconds);
    const QDateTime fresh = now.addSecs(-IniFile::kLeftoverAgeSeconds + 5);
    struct Case
    {
        QString name;
        QDateTime modified;
        bool removed;
    };
    // The rows show which names count: the ini name, a dot and six ASCII letters in mixed case.
    // Six-letter suffixes that are all lower, all upper or capitalised are kept, as are a digit,
    // five or seven letters, a non-ASCII letter, another base name in any case and a missing dot.
    const Case cases[] = {
        {QStringLiteral("t.ini.QGhlsi"), old, true},
        {QStringLiteral("t.ini.abcDEF"), old.addDays(-400), true},
        {QStringLiteral("t.ini.nNnvef"), fresh, false}, // maybe a save going on now
        {QStringLiteral("t.ini.backup"), old, false},   // reads as a word
        {QStringLiteral("t.ini.BACKUP"), old, false},
        {QStringLiteral("t.ini.Backup"), old, false},
        {QStringLiteral("t.ini.QGhls1"), old, false},
        {QStringLiteral("t.ini.QGhlsiX"), old, false},
        {QStringLiteral("t.ini.QGhls"), old, false},
        {QStringLiteral("t.ini.QGhlsй"), old, false},
        {QStringLiteral("T.INI.QGhlsi"), old, false},
        {QStringLiteral("x.ini.QGhlsi"), old, false},
        {QStringLiteral("t.iniQGhlsia"), old, false},
    };
    for (const Case &c : cases) {
        writeAll(path(c.name), "[S]\r\n");
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.modified, QFileDevice::FileModificationTime));
    }
    // A folder and a link of the pattern are no files Qt left.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("t.ini.FolDer")));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("x.ini.QGhlsi")), path(QStringLiteral("t.ini.LinKed"))));
    // One made by Qt's own code, as QSaveFile makes it: an unnamed file that
    // asking for its name links into the folder under the same template.
    // In 3 of 64 names the suffix reads as a word and would be kept: such a
    // name is drawn again.
    const QRegularExpression wordLike(QStringLiteral("\\.([a-z]{6}|[A-Z]{6}|[A-Z][a-z]{5})$"));
    std::unique_ptr<QTemporaryFile> real;
    // Draws again until the random suffix is not one of the word shapes the regular expression
    // describes.
    do {
        real = std::make_unique<QTemporaryFile>(path() + QStringLiteral(".XXXXXX"));
        ASSERT_TRUE(real->open());
    } while (wordLike.match(real->fileName()).hasMatch());
    // The file must stay on disk after close, so only removeSaveLeftovers can explain its absence
    // below.
    real->setAutoRemove(false);
    ASSERT_TRUE(QFile::exists(real->fileName()));
    ASSERT_TRUE(real->setFileTime(old, QFileDevice::FileModificationTime));
    real->close();
    writeAll(path(), "[S]\r\n");

    // Three: the two stale random-suffix rows plus the QTemporaryFile; the fresh one and every
    // other name stay.
    EXPECT_EQ(IniFile::removeSaveLeftovers(path(), now), 3);
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(path(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_FALSE(QFile::exists(real->fileName())) << real->fileName().toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("t.ini.FolDer"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("t.ini.LinKed"))).isSymLink());
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(IniFileTest, SaveRemovesAnOldLeftoverAndKeepsAFreshOne)
{
    // Both names fit the leftover pattern; only their modification times differ.
    const QString leftover = path(QStringLiteral("t.ini.KqzWfa"));
    const QString current = path(QStringLiteral("t.ini.PmxQrt"));
    writeAll(leftover, "[S]\r\nk=old\r\n");
    writeAll(current, "[S]\r\nk=now\r\n");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Far older than any save could take, whatever the clock says today.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }
    IniFile ini(path());
    ini.writeInteger(u"S", u"k", 1);
    // Save also removes stale leftovers beside the file: the old one goes, and the recent one,
    // possibly another save in progress, stays.
    ASSERT_TRUE(ini.save());
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(current));
}
