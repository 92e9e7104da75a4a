/*
 * Checks the notebook's logic without any windows. It covers how SecretPasswords picks a password
 * for opening and for saving and what it leaves in the password field, and how pageBytes and
 * pageFromBytes turn page text into Cp1251 bytes with CR LF line ends and back. It also covers how
 * readPage and writePage handle missing, unreadable and oversized pages, and how saveSecretPage
 * and openSecretPage encrypt a page through LockBoxCrypt. FolderWatch uses Linux inotify to record
 * every name created or written in the temporary folder while a secret page is saved.
 */
#include "clock/organizer/logic/Notebook.h"
#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

TEST(NotebookPasswords, OpenAndSaveAskInTheirOwnOrder)
{
    // Each row gives the two settings, the remembered password and the typed field, then the
    // expected result and field after forOpening and again after forSaving.
    struct Case
    {
        const char *what;
        bool userName, remember;
        const char *remembered, *field;
        const char *opens, *fieldAfterOpen; // nullptr: "Введите пароль"
        const char *saves, *fieldAfterSave;
    } cases[] = {
        {"nothing at all", false, false, "", "", nullptr, "", nullptr, ""},
        {"typed", false, false, "", "abc", "abc", "abc", "abc", "abc"},
        {"user name", true, false, "", "", "ivan", "ivan", "ivan", ""},
        {"remembered", false, true, "old", "", "old", "old", "old", "old"},
        {"remembered wins over typed", false, true, "old", "new", "old", "old", "old", "old"},
        {"both: open remembered, save user name", true, true, "old", "", "old", "old", "ivan", ""},
        {"remember without one yet", false, true, "", "abc", "abc", "abc", "abc", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Opening and saving each get a fresh SecretPasswords because forSaving can store the
        // field in remembered, which would leak into the other half of the row.
        SecretPasswords open{c.userName, c.remember, QString::fromUtf8(c.remembered)};
        QString field = QString::fromUtf8(c.field);
        // The second argument is the user name: with the user-name option on, forOpening returns
        // it and puts it in the field, while forSaving returns it and leaves the field empty.
        const auto opened = open.forOpening(field, QStringLiteral("ivan"));
        // With an empty field and neither option on, no password comes back at all rather than an
        // empty one.
        EXPECT_EQ(opened.has_value(), c.opens != nullptr);
        if (opened) {
            EXPECT_EQ(*opened, QString::fromUtf8(c.opens));
        }
        EXPECT_EQ(field, QString::fromUtf8(c.fieldAfterOpen));

        SecretPasswords save{c.userName, c.remember, QString::fromUtf8(c.remembered)};
        field = QString::fromUtf8(c.field);
        const auto saved = save.forSaving(field, QStringLiteral("ivan"));
        EXPECT_EQ(saved.has_value(), c.saves != nullptr);
        if (saved) {
            EXPECT_EQ(*saved, QString::fromUtf8(c.saves));
        }
        EXPECT_EQ(field, QString::fromUtf8(c.fieldAfterSave));
    }
}

TEST(NotebookPasswords, RememberedOnlyWhileRememberIsOn)
{
    // Before remember is set, opening with a typed field leaves remembered empty; only a save made
    // with remember on stores the field.
    SecretPasswords p;
    QString field = QStringLiteral("secret");
    p.forOpening(field, QStringLiteral("ivan"));
    EXPECT_TRUE(p.remembered.isEmpty());
    p.remember = true;
    p.forSaving(field, QStringLiteral("ivan"));
    EXPECT_EQ(p.remembered, QStringLiteral("secret"));
    // The next opening needs no typing.
    field.clear();
    EXPECT_EQ(p.forOpening(field, QStringLiteral("ivan")), QStringLiteral("secret"));
    EXPECT_EQ(field, QStringLiteral("secret"));
}

TEST(NotebookPages, BytesAreCp1251WithCrLfAfterEveryLine)
{
    // An empty text gives no bytes rather than a lone CR LF, and a text ending in a newline gets
    // no extra empty line, so "a\n" and "a" write the same three bytes.
    EXPECT_EQ(pageBytes(QString()), QByteArray());
    EXPECT_EQ(pageBytes(QStringLiteral("a")), QByteArray("a\r\n"));
    // Every line, an empty one included, ends with CR LF, and the Cyrillic letter becomes a single
    // Cp1251 byte.
    EXPECT_EQ(pageBytes(QStringLiteral("a\n\nб")), QByteArray("a\r\n\r\n\xE1\r\n"));
    EXPECT_EQ(pageBytes(QStringLiteral("a\n")), QByteArray("a\r\n"));
    // What is written reads back as it was typed.
    for (const QString &text :
         {QStringLiteral("строка\nещё"), QStringLiteral("\n"), QStringLiteral("x\n\n")}) {
        const QString back = pageFromBytes(pageBytes(text));
        // The round trip is compared as bytes, so a text that comes back differing only in a final
        // newline still passes.
        EXPECT_EQ(pageBytes(back), pageBytes(text)) << text.toStdString();
    }
}

TEST(NotebookPages, MissingIsEmptyAndUnreadableIsKept)
{
    QTemporaryDir dir;
    // A page never written reads as empty text with no problem, not as an error.
    const PageText missing = readPage(dir.filePath(QStringLiteral("ivan zapisi.txt")));
    EXPECT_TRUE(missing.text.isEmpty());
    EXPECT_FALSE(missing.problem);

    const QString page = dir.filePath(QStringLiteral("ivan zapisi2.txt"));
    test::writeAll(page, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n"));
    // The bytes are decoded as Cp1251 and the trailing CR LF does not appear in the text.
    EXPECT_EQ(readPage(page).text, QStringLiteral("Привет"));

    const QString folder = dir.filePath(QStringLiteral("ivan zapisi3.txt"));
    // A folder at the page's path cannot be read as a file, so readPage reports a problem instead
    // of returning empty text.
    QDir().mkpath(folder);
    EXPECT_TRUE(readPage(folder).problem.has_value());
}

TEST(NotebookPages, APageTooLargeToOpenIsNotWrittenAndTheOldOneStays)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("ivan zapisi.txt"));
    // writePage returns no value on success and a message on failure.
    ASSERT_FALSE(writePage(page, QStringLiteral("старое")));
    const QByteArray before = test::readAll(page);
    // Each line grows by CR LF on disk: just over the bound once written.
    const QString line(1022, u'я');
    QString huge;
    // Each line is 1022 letters plus a newline, which is 1024 bytes on disk once the newline
    // becomes CR LF. The loop makes floor(kMaxPageBytes / 1024) + 1 lines, so the bytes always
    // pass the bound by at most 1024.
    for (qint64 n = 0; n * 1024 <= kMaxPageBytes; ++n)
        huge += line + u'\n';
    ASSERT_GT(pageBytes(huge).size(), kMaxPageBytes);
    const std::optional<QString> problem = writePage(page, huge);
    ASSERT_TRUE(problem);
    // The failure message names the page's path.
    EXPECT_TRUE(problem->contains(page));
    EXPECT_EQ(test::readAll(page), before);
    EXPECT_EQ(readPage(page).text, QStringLiteral("старое"));
    // Only the page remains in the folder, so the rejected write leaves no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("ivan zapisi.txt")});
}

} // namespace

#include "common/crypto/LockBoxCrypt.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Every name that appears in a folder while it is watched.
class FolderWatch
{
public:
    // Opens a non-blocking inotify instance and watches the folder for entries created, moved in,
    // modified, or closed after writing.
    explicit FolderWatch(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                          IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~FolderWatch() { close(m_fd); }
    // Drains the queued events: read stops returning data once the non-blocking queue is empty.
    // Each record is its header plus len bytes of padded name, so p steps by both. Events without
    // a name add nothing, and one name can appear several times.
    QStringList names()
    {
        QStringList out;
        // The alignment lets the raw bytes be read as inotify_event records.
        alignas(inotify_event) char buffer[16384];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (e->len)
                    out << QFile::decodeName(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    int m_fd;
};

TEST(SecretPage, SizesKnownAnswersAndNoClearTextOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan zapisiS.txt"));
    LockBoxCrypt crypt;
    const QString secret = QStringLiteral("тайный пароль");

    // The page's bytes end each line with CR LF: 0, 15 and 16 bytes here.
    for (const auto &[text, size] :
         {std::pair{QString(), 8}, std::pair{QStringLiteral("13 characters"), 16},
          std::pair{QStringLiteral("fourteen chars"), 24}}) {
        // A fresh watch for each round, so names() sees only this save.
        FolderWatch watch(dir.path());
        ASSERT_FALSE(saveSecretPage(crypt, path, secret, text));
        EXPECT_EQ(QFileInfo(path).size(), size) << text.toStdString();
        const PageText opened = openSecretPage(crypt, path, secret);
        ASSERT_FALSE(opened.problem);
        EXPECT_EQ(opened.text, text);
        // Only the page file itself and the temporary file its save renames
        // into place ("#<number>" where Qt links an unnamed file first), never
        // a clear-text file beside it.
        const QStringList names = watch.names();
        EXPECT_TRUE(names.contains(QStringLiteral("ivan zapisiS.txt")));
        for (const QString &name : names)
            EXPECT_TRUE(name == QStringLiteral("ivan zapisiS.txt") || name.startsWith(u'#') ||
                        name.startsWith(QStringLiteral("ivan zapisiS.txt.")))
                << name.toStdString();
        // The encrypted bytes must not contain a word of the text.
        EXPECT_FALSE(test::readAll(path).contains("chars"));
    }
    // After all saves, no other file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("ivan zapisiS.txt")});

    // What this program writes, byte for byte: the key LockBox makes of
    // "secret" and Blowfish over "12345678" CR LF and the final block.
    ASSERT_FALSE(saveSecretPage(crypt, path, QStringLiteral("secret"), QStringLiteral("12345678")));
    // The same password and text always give the same bytes, so the whole file is compared as hex.
    EXPECT_EQ(test::readAll(path).toHex(), QByteArray("23ed855a093f7fc6553da7c485ca749a"));

    // A page the older release wrote (LockBox 2, password "secret").
    test::writeAll(path, QByteArray::fromHex("4cea6e3d0438e2cf7dd85d09310ed5f7"));
    EXPECT_EQ(openSecretPage(crypt, path, QStringLiteral("secret")).text,
              QStringLiteral("12345678"));

    // A wrong password opens garbage without a box, as it always did.
    const PageText wrong = openSecretPage(crypt, path, QStringLiteral("Secret"));
    EXPECT_FALSE(wrong.problem);
    // The wrong password is noticed only because the text differs; problem stays empty.
    EXPECT_NE(wrong.text, QStringLiteral("12345678"));

    // A missing or damaged file is said, and nothing is shown.
    EXPECT_TRUE(openSecretPage(crypt, dir.filePath(QStringLiteral("none")), secret).problem);
    // Thirteen bytes, not a multiple of the 8 every saved page above has, are reported as a
    // problem.
    test::writeAll(path, QByteArray(13, 'x'));
    EXPECT_TRUE(openSecretPage(crypt, path, secret).problem);
}

} // namespace
