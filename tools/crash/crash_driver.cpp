// Kills the programs' own save code with SIGKILL at random moments and checks
// that every file it writes is afterwards exactly the old or the new content
// and loads with the program's own loader. Driven by tools/crash-safety.sh.
//
//   crash_driver run KIND FOLDER RUNS [SEED]   the kills of one kind, and the table row
//   crash_driver child KIND FOLDER VARIANT     one save (started by "run")
//   crash_driver kinds                         the kinds, one a line
//
// The child loads what the program loads before it saves, says so on stdout,
// then calls the same save function the program calls; the controller kills
// it after a random delay within the time that save takes.
#include "clock/almanac/logic/FileCrypt.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/AddressBook.h"
#include "clock/net/logic/MailSettings.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/logic/StoredCredential.h"
#include "clock/organizer/logic/DiaryBook.h"
#include "clock/organizer/logic/EventBook.h"
#include "clock/organizer/logic/Notebook.h"
#include "clock/organizer/logic/OrganizerFiles.h"
#include "clock/systools/logic/WallpaperList.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/Profile.h"
#include "common/crypto/LockBoxCrypt.h"
#include "razezez/logic/NoteFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared here so posix_spawn hands each child the driver's own environment.
extern char **environ;

using namespace vremix;

namespace {

// User and day stay fixed so that two whole saves of one variant give the same bytes, which run
// checks before any kill.
const QString kUser = QStringLiteral("Ivan");
const QDate kDay(2026, 12, 14);

// A short fingerprint: the first 16 hex digits of SHA-256, enough to tell contents apart while the
// load strings stay short.
QString hashOf(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

// Text is hashed as UTF-8, so its fingerprint does not depend on the code page the file was saved
// in.
QString hashOf(const QString &text)
{
    return hashOf(text.toUtf8());
}

// A line of text that differs with `i` and `variant`, Cyrillic included, so
// every save converts to code page 1251.
QString line(int i, int variant)
{
    return QStringLiteral("Строка %1 вариант %2: съешь же ещё этих мягких французских булок")
        .arg(i)
        .arg(variant);
}

QString lines(int count, int variant)
{
    // Lines are joined with one line feed between them and none at the end; a count of 0 gives an
    // empty string.
    QStringList l;
    l.reserve(count);
    for (int i = 0; i < count; ++i)
        l << line(i, variant);
    return l.join(u'\n');
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // Truncate, so shorter content leaves no tail of the old file; a short write counts as
    // failure.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path, bool *exists = nullptr)
{
    // When `exists` is given it tells whether the file could be opened; either way a file that
    // cannot be opened reads as empty.
    QFile f(path);
    const bool open = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = open;
    return open ? f.readAll() : QByteArray();
}

// An INI file the size of years of use: sections a save must carry over
// whole. The keys of the program stay small beside them.
void addFiller(IniFile &ini, const QString &prefix, int sections, int keys)
{
    // Makes sections × keys values, for example 40 × 1000 = 40000, in sections named prefix plus
    // index, with keys "0", "1", … and a distinct line each.
    for (int s = 0; s < sections; ++s)
        for (int k = 0; k < keys; ++k)
            ini.writeString(QStringLiteral("%1%2").arg(prefix).arg(s), QString::number(k),
                            line(k, s));
}

struct Folder
{
    QString dir;
    // run finds every target by its file name directly inside dir, so the profile is built on dir
    // alone.
    Profile profile() const { return Profile(dir, dir, dir, kUser); }
    QString file(QStringView literal) const { return profile().userFile(literal); }
};

// One kind of file. `targets` are the files checked after a kill; `base`
// makes what lies in the folder before the old content is saved; `save`
// loads what the program loads and returns the save itself; `load` reads a
// target with the program's loader into a fingerprint of what it holds, or
// "FAILED: why".
struct Kind
{
    const char *name;
    // Only the file name of each target is used, looked up in the old, new and kill folders in
    // turn.
    std::function<QStringList(const Folder &)> targets;
    std::function<void(const Folder &)> base;
    // Returns a closure: the loading happens before the child reports ready, and the closure is
    // the only work a kill can cut.
    std::function<std::function<bool()>(const Folder &, int variant)> save;
    std::function<QString(const Folder &, const QString &target)> load;
};

QString failed(const QString &why)
{
    // run recognises a failed load by this prefix.
    return QStringLiteral("FAILED: ") + why;
}

// The same password encrypts in save and decrypts in load for both the secret page and the
// encrypted file.
const QString kPassword = QStringLiteral("пароль страницы");

// The plain text the encryption tool reads, outside the checked folder.
QString cryptInput(const Folder &f, int variant)
{
    // The path climbs out of dir to the shared parent (root), so snapshot and restore never see it
    // and the old, new and kill folders share both inputs.
    return QDir(f.dir).filePath(QStringLiteral("../input%1.bin").arg(variant));
}

std::vector<Kind> kinds()
{
    std::vector<Kind> k;

    k.push_back(
        {"settings", [](const Folder &f) { return QStringList{f.file(clock::keys::settingsFile)}; },
         [](const Folder &f) {
             // Forty sections of a thousand keys each: a save that drops or cuts them changes the
             // filler count in the fingerprint.
             IniFile ini(f.file(clock::keys::settingsFile));
             addFiller(ini, QStringLiteral("Другая программа "), 40, 1000);
             ini.save();
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             // Shared so the store outlives this lambda and is what the returned closure saves.
             auto store = std::make_shared<clock::SettingsStore>(f.file(clock::keys::settingsFile));
             store->load();
             // Each field differs between variants, for example period 60000 for variant 0 and
             // 120000 for variant 1, so old and new fingerprints differ.
             store->update([variant](clock::ClockSettings &s) {
                 s.journal = variant == 1;
                 s.reminder.text = line(7, variant);
                 s.reminder.periodMs = 60000 * (variant + 1);
                 s.place.left = 100 + variant;
             });
             return [store] { return store->save(); };
         },
         [](const Folder &, const QString &path) {
             // Loads the file at `path` with the program's store and reports its load problem as a
             // failure.
             clock::SettingsStore store(path);
             store.load();
             if (store.loadProblem())
                 return failed(*store.loadProblem());
             const clock::ClockSettings &s = store.get();
             // The filler count reads the last filler section, index 39: 1000 when it came through
             // whole.
             return QStringLiteral("journal=%1 text=%2 period=%3 left=%4 filler=%5")
                 .arg(s.journal)
                 .arg(s.reminder.text)
                 .arg(s.reminder.periodMs)
                 .arg(s.place.left)
                 .arg(store.readFile().keys(u"Другая программа 39").size());
         }});

    // mail.ini: what MailCheck::save writes on every settings save.
    k.push_back(
        {"mail.ini", [](const Folder &f) { return QStringList{f.file(credentialfiles::kMail)}; },
         [](const Folder &f) {
             IniFile ini(f.file(credentialfiles::kMail));
             addFiller(ini, QStringLiteral("Старый ящик "), 40, 1000);
             ini.save();
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             const QString path = f.file(credentialfiles::kMail);
             const QString settings = f.file(clock::keys::settingsFile);
             // Starts from what the file holds now, read with a codec made on a null argument,
             // then overwrites every account.
             auto mail = std::make_shared<net::MailSettings>(
                 net::loadMailSettings(IniFile(path), CredentialCodec(nullptr)));
             // Every account changes with the variant (name, host, login, port, enabled), so any
             // account written from the wrong content shows in the fingerprint.
             for (int i = 0; i < net::MailSettings::kAccounts; ++i) {
                 net::MailAccount &a = mail->accounts[i];
                 a.name = QStringLiteral("Ящик %1-%2").arg(i).arg(variant);
                 a.host = QStringLiteral("pop%1.example.org").arg(variant);
                 a.login = QStringLiteral("user%1").arg(i + 10 * variant);
                 a.port = 110 + variant;
                 a.enabled = variant == 1;
             }
             mail->intervalMs = 60000 + variant;
             // An empty result from writeCredentialFile counts as success; the settings path is
             // passed along with the file's own path.
             return [mail, path, settings] {
                 const CredentialCodec codec(nullptr);
                 return net::writeCredentialFile(path, credentialfiles::kMail, settings,
                                                 [&](IniFile &ini, net::CredentialTally &tally) {
                                                     return net::storeMailSettings(*mail, codec,
                                                                                   ini, tally);
                                                 })
                     .isEmpty();
             };
         },
         [](const Folder &, const QString &path) {
             const IniFile ini(path);
             // A file the INI reader rejects fails at once; otherwise the mail loader's own
             // problems fail it.
             if (ini.readProblem())
                 return failed(*ini.readProblem());
             QStringList problems;
             const net::MailSettings m =
                 net::loadMailSettings(ini, CredentialCodec(nullptr), &problems);
             if (!problems.isEmpty())
                 return failed(problems.join(u' '));
             // Fingerprint: the interval, then name/host/login/port/enabled of each account in
             // order.
             QString fp = QString::number(m.intervalMs);
             for (const net::MailAccount &a : m.accounts)
                 fp += QStringLiteral(" %1/%2/%3/%4/%5")
                           .arg(a.name, a.host, a.login)
                           .arg(a.port)
                           .arg(a.enabled);
             return fp;
         }});

    // sms.ini: what the SMS window's "Сохранить" writes.
    k.push_back(
        {"sms.ini", [](const Folder &f) { return QStringList{f.file(credentialfiles::kSms)}; },
         [](const Folder &f) {
             IniFile ini(f.file(credentialfiles::kSms));
             addFiller(ini, QStringLiteral("Старый шлюз "), 40, 1000);
             ini.save();
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             const QString path = f.file(credentialfiles::kSms);
             const QString settings = f.file(clock::keys::settingsFile);
             // Starts from what sms.ini holds now and changes four fields by the variant.
             auto sms = std::make_shared<net::SmsSettings>(
                 net::loadSmsSettings(IniFile(path), CredentialCodec(nullptr)));
             sms->senderName = QStringLiteral("Отправитель %1").arg(variant);
             sms->senderAddress = QStringLiteral("me%1@example.org").arg(variant);
             sms->server.host = QStringLiteral("smtp%1.example.org").arg(variant);
             sms->server.login = QStringLiteral("login%1").arg(variant);
             return [sms, path, settings] {
                 const CredentialCodec codec(nullptr);
                 return net::writeCredentialFile(path, credentialfiles::kSms, settings,
                                                 [&](IniFile &ini, net::CredentialTally &tally) {
                                                     return net::storeSmsSettings(*sms, codec, ini,
                                                                                  tally);
                                                 })
                     .isEmpty();
             };
         },
         [](const Folder &, const QString &path) {
             const IniFile ini(path);
             // Same order of checks as for mail: the INI reader first, then the SMS loader's
             // problems.
             if (ini.readProblem())
                 return failed(*ini.readProblem());
             QStringList problems;
             const net::SmsSettings s =
                 net::loadSmsSettings(ini, CredentialCodec(nullptr), &problems);
             if (!problems.isEmpty())
                 return failed(problems.join(u' '));
             return QStringLiteral("%1/%2/%3/%4")
                 .arg(s.senderName, s.senderAddress, s.server.host, s.server.login);
         }});

    // book.ini: a recipient saved in the SMS window's address book.
    const auto book = [](const Folder &f) {
        // Save and load both build the book from the same three files, so they see the same data.
        return net::AddressBook(f.file(credentialfiles::kBook), f.file(u" shluz.ini"), QString(),
                                f.file(clock::keys::settingsFile));
    };
    k.push_back(
        {"book.ini", [](const Folder &f) { return QStringList{f.file(credentialfiles::kBook)}; },
         [](const Folder &f) {
             // Recipients in bulk straight into the file: one save per
             // recipient would take minutes.
             IniFile ini(f.file(credentialfiles::kBook));
             // Twenty thousand recipients, each with an encoded address and a gateway, make the
             // file large enough for a kill to land inside the save.
             for (int i = 0; i < 20000; ++i) {
                 const QString name = QStringLiteral("Адресат %1").arg(i);
                 ini.writeString(
                     name, u"Адрес",
                     *CredentialCodec::encodeText(QString::number(9000000 + i), name).value);
                 ini.writeString(name, u"Шлюз", QStringLiteral("мтс"));
             }
             ini.save();
         },
         [book](const Folder &f, int variant) -> std::function<bool()> {
             // The book is built, and so read, before the child reports ready; the closure only
             // saves.
             auto b = std::make_shared<net::AddressBook>(book(f));
             // Recipient 5 already exists from the base, so the save rewrites an entry; its
             // address is "70" for variant 0 and "71" for variant 1.
             return [b, variant] {
                 return b
                     ->saveRecipient(QStringLiteral("Адресат 5"),
                                     QStringLiteral("7%1").arg(variant), QStringLiteral("билайн"))
                     .isEmpty();
             };
         },
         [book](const Folder &f, const QString &) {
             const net::AddressBook b = book(f);
             QString error;
             // The count of recipients (20000 when the file is whole) and recipient 5's address
             // and gateway make the fingerprint.
             const net::Recipient r = b.recipient(QStringLiteral("Адресат 5"), &error);
             if (!error.isEmpty())
                 return failed(error);
             return QStringLiteral("%1 %2/%3")
                 .arg(b.recipients().size())
                 .arg(r.address, r.gatewayName);
         }});

    // The sticky note: placement in razezez.ini, the text in its own file.
    k.push_back(
        {"sticky note",
         [](const Folder &f) {
             // Two targets: a kill after one file and before the other ends a run as "between".
             return QStringList{f.file(u" razezez.ini"), f.file(u" razezez3.txt")};
         },
         [](const Folder &f) {
             // Twenty filler sections of a thousand keys in the placement file that a save must
             // carry over.
             IniFile ini(f.file(u" razezez.ini"));
             addFiller(ini, QStringLiteral("Другая записка "), 20, 1000);
             ini.save();
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             auto files = std::make_shared<razezez::NoteFiles>(f.profile(), 3);
             files->load();
             razezez::NotePlacement p;
             p.top = 200 + variant;
             p.width = 400 + variant;
             // 60000 lines for variant 0 and 61000 for variant 1, so the two texts differ in size
             // as well as content.
             auto text = std::make_shared<QString>(lines(60000 + variant * 1000, variant));
             return [files, p, text] {
                 // A fixed timestamp keeps two whole saves of one variant byte for byte equal.
                 return files->save(p, *text, QDateTime(kDay, QTime(9, 0), Qt::UTC)).isEmpty();
             };
         },
         [](const Folder &f, const QString &target) {
             razezez::NoteFiles files(f.profile(), 3);
             // Both files are loaded for either target, so a problem in one also fails the check
             // of the other.
             const razezez::NoteFiles::Loaded l = files.load();
             if (!l.problems.isEmpty())
                 return failed(l.problems.join(u' '));
             // Each file by what it holds: the placement or the text.
             if (target.endsWith(u".ini"))
                 return QStringLiteral("%1,%2").arg(l.placement.top).arg(l.placement.width);
             if (!l.text)
                 return failed(QStringLiteral("no text file"));
             return QStringLiteral("%1 %2").arg(l.text->size()).arg(hashOf(*l.text));
         }});

    // The events file: the editor's "Сохранить".
    k.push_back({"events file",
                 [](const Folder &f) { return QStringList{f.file(organizer::files::kEvents)}; },
                 [](const Folder &f) {
                     IniFile ini(f.file(organizer::files::kEvents));
                     // A year and a day of entries, four boxes of 30 lines per day, starting on
                     // kDay.
                     for (int d = 0; d < 366; ++d) {
                         const QDate day = kDay.addDays(d);
                         std::array<QStringList, 4> boxes;
                         for (QStringList &b : boxes)
                             for (int i = 0; i < 30; ++i)
                                 b << line(i, d);
                         organizer::saveEditor(ini, day, boxes);
                     }
                     ini.save();
                 },
                 [](const Folder &f, int variant) -> std::function<bool()> {
                     // The events file is read here, before ready; only the save below can be
                     // killed.
                     auto ini = std::make_shared<IniFile>(f.file(organizer::files::kEvents));
                     std::array<QStringList, 4> boxes;
                     for (QStringList &b : boxes)
                         for (int i = 0; i < 50 + variant; ++i)
                             b << line(i, 1000 + variant);
                     // kDay gets 50 lines per box for variant 0 and 51 for variant 1, so the day's
                     // content differs between old and new.
                     organizer::saveEditor(*ini, kDay, boxes);
                     // A file whose read had a problem is not saved over.
                     return [ini] { return !ini->readProblem() && ini->save(); };
                 },
                 [](const Folder &, const QString &path) {
                     const IniFile ini(path);
                     if (ini.readProblem())
                         return failed(*ini.readProblem());
                     QStringList all;
                     for (const QStringList &l : organizer::editorEntries(ini, kDay))
                         all += l;
                     // A day 200 days on holds only base content: losing it in a save changes the
                     // fingerprint although kDay came through.
                     for (const QStringList &l : organizer::viewerLists(ini, kDay.addDays(200)))
                         all += l;
                     return QStringLiteral("%1 %2").arg(all.size()).arg(hashOf(all.join(u'\n')));
                 }});

    // The diary: the window saves the book when it closes or changes day.
    k.push_back(
        {"diary", [](const Folder &f) { return QStringList{f.file(organizer::files::kDiary)}; },
         [](const Folder &f) {
             organizer::DiaryBook b(f.file(organizer::files::kDiary));
             organizer::DiaryBook::Schedule cells;
             organizer::DiaryBook::SlotFlags stored{};
             // Six hundred days back from kDay, each with a schedule of cells cut to 30 characters
             // and a note of 20 lines.
             for (int d = 0; d < 600; ++d) {
                 for (int i = 0; i < organizer::DiaryBook::kSlots; ++i)
                     cells[i] = line(i, d).left(30);
                 b.storeSchedule(kDay.addDays(-d), cells, stored);
                 b.storeNote(kDay.addDays(-d), lines(20, d).split(u'\n'));
             }
             b.save();
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             auto b = std::make_shared<organizer::DiaryBook>(f.file(organizer::files::kDiary));
             // Only kDay's note changes: 40 lines for variant 0, 41 for variant 1.
             b->storeNote(kDay, lines(40 + variant, 2000 + variant).split(u'\n'));
             // A diary whose read had a problem is not saved over.
             return [b] { return !b->readProblem() && b->save(); };
         },
         [](const Folder &, const QString &path) {
             const organizer::DiaryBook b(path);
             if (b.readProblem())
                 return failed(*b.readProblem());
             // The fingerprint takes kDay's note and slot 40 of a day 300 days back, which only
             // the base wrote; indexing slot 40 needs kSlots above 40.
             const QStringList note = b.note(kDay);
             const auto old = b.schedule(kDay.addDays(-300));
             return QStringLiteral("%1 %2 %3")
                 .arg(note.size())
                 .arg(hashOf(note.join(u'\n')))
                 .arg(old[40]);
         }});

    // The five plain pages of the notebook, saved one after another.
    k.push_back({"notes pages",
                 [](const Folder &f) {
                     QStringList t;
                     for (QStringView page : organizer::kPageFiles)
                         t << f.file(page);
                     return t;
                 },
                 [](const Folder &) {},
                 [](const Folder &f, int variant) -> std::function<bool()> {
                     auto texts = std::make_shared<QStringList>();
                     // Each page gets its own text: 20000 lines plus the variant, numbered by 10 ×
                     // page + variant.
                     for (int p = 0; p < 5; ++p)
                         *texts << lines(20000 + variant, 10 * p + variant);
                     return [f, texts] {
                         bool ok = true;
                         // writePage is called before `&& ok`, so a failed page never stops the
                         // later ones from being written; a result that converts to true means
                         // failure.
                         for (int p = 0; p < 5; ++p)
                             ok = !organizer::writePage(f.file(organizer::kPageFiles[size_t(p)]),
                                                        texts->at(p)) &&
                                  ok;
                         return ok;
                     };
                 },
                 [](const Folder &, const QString &path) {
                     // Each page is a target of its own and is read alone.
                     const organizer::PageText page = organizer::readPage(path);
                     if (page.problem)
                         return failed(*page.problem);
                     return QStringLiteral("%1 %2").arg(page.text.size()).arg(hashOf(page.text));
                 }});

    k.push_back({"secret page",
                 [](const Folder &f) { return QStringList{f.file(organizer::files::kSecretPage)}; },
                 [](const Folder &) {},
                 [](const Folder &f, int variant) -> std::function<bool()> {
                     // 60000 lines plus the variant, so old and new texts differ in size.
                     auto text = std::make_shared<QString>(lines(60000 + variant, variant));
                     return [f, text] {
                         // The crypt object is made inside the closure, so its setup also falls
                         // within the span a kill can cut.
                         LockBoxCrypt crypt;
                         return !organizer::saveSecretPage(
                             crypt, f.file(organizer::files::kSecretPage), kPassword, *text);
                     };
                 },
                 [](const Folder &, const QString &path) {
                     LockBoxCrypt crypt;
                     // Opened with the same password the save used; any problem fails the check.
                     const organizer::PageText page =
                         organizer::openSecretPage(crypt, path, kPassword);
                     if (page.problem)
                         return failed(*page.problem);
                     return QStringLiteral("%1 %2").arg(page.text.size()).arg(hashOf(page.text));
                 }});

    // wallpaper.ini: "Сохранить список" of the wallpaper tab (the list and its
    // count); its other keys are the settings save's, a save of its own.
    k.push_back({"wallpaper.ini",
                 [](const Folder &f) { return QStringList{f.file(systools::wallpaperkeys::file)}; },
                 [](const Folder &f) {
                     IniFile ini(f.file(systools::wallpaperkeys::file));
                     systools::WallpaperSettings s;
                     // Settings keys the list save must leave as they are; load checks placement
                     // and folder survive.
                     s.placement = 2;
                     s.folder = QStringLiteral("/home/ivan/Картинки");
                     systools::writeWallpaperSettings(ini, s);
                     ini.save();
                 },
                 [](const Folder &f, int variant) -> std::function<bool()> {
                     const QString path = f.file(systools::wallpaperkeys::file);
                     auto entries = std::make_shared<QStringList>();
                     // The list has kMaxWallpapers entries for variant 0 and one fewer for variant
                     // 1, so the stored total differs.
                     for (int i = 0; i < systools::kMaxWallpapers - variant; ++i)
                         *entries << QStringLiteral("/home/ivan/Картинки/обои %1/снимок %2.jpg")
                                         .arg(variant)
                                         .arg(i);
                     return [path, entries] {
                         // WallpaperChanger::saveList.
                         IniFile ini(path);
                         systools::writeWallpaperList(ini, *entries);
                         return ini.save();
                     };
                 },
                 [](const Folder &, const QString &path) {
                     const IniFile ini(path);
                     if (ini.readProblem())
                         return failed(*ini.readProblem());
                     const systools::WallpaperSettings s = systools::readWallpaperSettings(ini);
                     // The total from the settings decides how many list entries are read back.
                     const QStringList list = systools::readWallpaperList(ini, s.total);
                     return QStringLiteral("%1 %2 %3 %4")
                         .arg(s.total)
                         .arg(s.placement)
                         .arg(s.folder, hashOf(list.join(u'\n')));
                 }});

    // The encryption tool's output: 50 MB through AES-128.
    k.push_back(
        {"encrypted file",
         [](const Folder &f) {
             return QStringList{QDir(f.dir).filePath(QStringLiteral("big.cod"))};
         },
         [](const Folder &f) {
             // Two 50 MB inputs are made once and then reused by later runs, since an existing
             // input is skipped.
             for (int variant = 0; variant < 2; ++variant) {
                 if (QFile::exists(cryptInput(f, variant)))
                     continue;
                 QByteArray bytes(50 * 1000 * 1000, Qt::Uninitialized);
                 // Seeded with variant + 1, so each input is the same on every machine and run;
                 // each byte is the low 8 bits of one draw.
                 std::mt19937 random(unsigned(variant + 1));
                 for (char &c : bytes)
                     c = char(random());
                 writeAll(cryptInput(f, variant), bytes);
             }
         },
         [](const Folder &f, int variant) -> std::function<bool()> {
             return [f, variant] {
                 LockBoxCrypt crypt;
                 QString error;
                 const BlockCipher c = BlockCipher::Aes128;
                 // Key derivation and stream setup happen inside the closure; the third argument
                 // is true here and false in load.
                 const auto stream =
                     crypt.openStream(c, crypt.keyFromPassword(c, kPassword), true, &error);
                 almanac::JobControl control;
                 // Success needs both an open stream and an encryption result that reports ok.
                 return stream && almanac::encryptFile(
                                      *stream, cipherBlockSize(c), cryptInput(f, variant),
                                      QDir(f.dir).filePath(QStringLiteral("big.cod")), control)
                                      .ok();
             };
         },
         [](const Folder &f, const QString &path) {
             LockBoxCrypt crypt;
             QString error;
             const BlockCipher c = BlockCipher::Aes128;
             const auto stream =
                 crypt.openStream(c, crypt.keyFromPassword(c, kPassword), false, &error);
             if (!stream)
                 return failed(error);
             // The decrypted copy goes to the shared parent folder, outside the snapshot, and is
             // removed once hashed.
             const QString clear = QDir(f.dir).filePath(QStringLiteral("../decrypted.bin"));
             almanac::JobControl control;
             const almanac::JobResult r =
                 almanac::decryptFile(*stream, nullptr, cipherBlockSize(c), path, clear, control);
             if (!r.ok())
                 return failed(r.error);
             const QString digest = hashOf(readAll(clear));
             QFile::remove(clear);
             // The inputs never change once made.
             static QHash<QString, QString> inputDigests;
             // The result names the variant whose input the file decrypts to, so old reads "input
             // 0" and new reads "input 1".
             for (int variant = 0; variant < 2; ++variant) {
                 const QString input = cryptInput(f, variant);
                 if (!inputDigests.contains(input))
                     inputDigests.insert(input, hashOf(readAll(input)));
                 if (digest == inputDigests.value(input))
                     return QStringLiteral("input %1").arg(variant);
             }
             return failed(QStringLiteral("decrypts to neither input"));
         }});
    return k;
}

const Kind *findKind(const std::vector<Kind> &all, const QString &name)
{
    // Exact match on the name; an unknown name gives nullptr.
    for (const Kind &k : all)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

int child(const Kind &kind, const QString &dir, int variant)
{
    const std::function<bool()> save = kind.save(Folder{dir}, variant);
    // Everything before this line is loading; the kill may come from here on.
    std::fputs("R", stdout);
    // stdout is a pipe and fully buffered, so without the flush the parent would not see "R" until
    // the child exits.
    std::fflush(stdout);
    // Exit code 0 for a save that succeeded, 1 for one that reported failure.
    return save() ? 0 : 1;
}

// Every file of the folder by name.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Files only, hidden and system ones included; subfolders are not read.
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, readAll(QDir(dir).filePath(name)));
    return files;
}

// Puts the folder back to `files`: what differs is written again, what is
// extra (a leftover of a killed save) removed. Returns the extra names.
QStringList restore(const QString &dir, const QMap<QString, QByteArray> &files)
{
    QStringList extra;
    // Anything not in `files` is removed first; restore(dir, {}) therefore empties the folder.
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!files.contains(name)) {
            extra << name;
            QFile::remove(QDir(dir).filePath(name));
        }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = QDir(dir).filePath(it.key());
        // Only files whose bytes differ are written, so unchanged files are left untouched.
        if (readAll(path) != it.value())
            writeAll(path, it.value());
    }
    return extra;
}

struct Spawned
{
    pid_t pid = -1;
    int ready = -1; // read end of the child's stdout
};

Spawned spawnChild(const QString &self, const Kind &kind, const QString &dir, int variant)
{
    int fds[2];
    // The child's stdout becomes the write end of this pipe; the driver reads the ready byte from
    // the read end.
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child does not keep the read end, so once the child dies no writer is left and the
    // driver's read sees end of file.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const QByteArray exe = QFile::encodeName(self);
    const QByteArray kindName = kind.name;
    const QByteArray folder = QFile::encodeName(dir);
    const QByteArray v = QByteArray::number(variant);
    // The arguments main dispatches on: child KIND FOLDER VARIANT.
    char *argv[] = {
        const_cast<char *>(exe.constData()),      const_cast<char *>("child"),
        const_cast<char *>(kindName.constData()), const_cast<char *>(folder.constData()),
        const_cast<char *>(v.constData()),        nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // A failed spawn returns pid -1, which callers treat as failure.
    if (rc != 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

bool waitReady(const Spawned &s)
{
    char c = 0;
    // read blocks until the child writes one byte or its end closes; end of file or another byte
    // is not ready.
    const bool ok = ::read(s.ready, &c, 1) == 1 && c == 'R';
    ::close(s.ready);
    return ok;
}

using Clock = std::chrono::steady_clock;

int run(const QString &self, const Kind &kind, const QString &root, int runs, unsigned seed)
{
    // Three sibling folders: old holds variant 0, new holds variant 1 saved over old, kill is
    // where children are killed.
    QDir().mkpath(root + QStringLiteral("/old"));
    QDir().mkpath(root + QStringLiteral("/new"));
    QDir().mkpath(root + QStringLiteral("/kill"));
    const Folder old{root + QStringLiteral("/old")};
    const Folder fresh{root + QStringLiteral("/new")};
    const Folder victim{root + QStringLiteral("/kill")};
    // Emptied first, so nothing from an earlier run of the driver stays.
    for (const Folder *f : {&old, &fresh, &victim})
        restore(f->dir, {});

    // The old content is the program's own save of variant 0, the new one
    // its save of variant 1 over the old.
    kind.base(old);
    // The returned closure is called at once: the old content is the program's own save, not a
    // written fixture.
    if (!kind.save(old, 0)()) {
        std::fprintf(stderr, "%s: the old content could not be saved\n", kind.name);
        return 1;
    }
    const QMap<QString, QByteArray> oldFiles = snapshot(old.dir);
    // New starts as an exact copy of old, so it is what a save over the old content gives.
    restore(fresh.dir, oldFiles);
    if (!kind.save(fresh, 1)()) {
        std::fprintf(stderr, "%s: the new content could not be saved\n", kind.name);
        return 1;
    }
    const QMap<QString, QByteArray> newFiles = snapshot(fresh.dir);

    struct Expected
    {
        QString name;
        QByteArray oldBytes, newBytes;
        QString oldLoad, newLoad;
    };
    std::vector<Expected> expected;
    for (const QString &t : kind.targets(old)) {
        const QString name = QFileInfo(t).fileName();
        Expected e{name, oldFiles.value(name), newFiles.value(name),
                   kind.load(old, QDir(old.dir).filePath(name)),
                   kind.load(fresh, QDir(fresh.dir).filePath(name))};
        // Each target must differ in bytes and in fingerprint and load cleanly both ways, or a
        // kill result could not be told old from new.
        if (e.oldBytes == e.newBytes || e.oldLoad == e.newLoad ||
            e.oldLoad.startsWith(QLatin1String("FAILED")) ||
            e.newLoad.startsWith(QLatin1String("FAILED"))) {
            std::fprintf(stderr, "%s: %s: old and new must differ and load (%s | %s)\n", kind.name,
                         qPrintable(name), qPrintable(e.oldLoad), qPrintable(e.newLoad));
            return 1;
        }
        expected.push_back(std::move(e));
    }

    // How long the save takes from the moment the child is ready.
    std::vector<double> took;
    // Five uncut saves are timed from ready to exit and must each give exactly newFiles; the byte
    // comparison below depends on this.
    for (int i = 0; i < 5; ++i) {
        restore(victim.dir, oldFiles);
        const Spawned s = spawnChild(self, kind, victim.dir, 1);
        if (s.pid < 0 || !waitReady(s))
            return 1;
        const auto t0 = Clock::now();
        int status = 0;
        ::waitpid(s.pid, &status, 0);
        took.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: a save that was not killed failed\n", kind.name);
            return 1;
        }
        if (snapshot(victim.dir) != newFiles) {
            std::fprintf(stderr, "%s: a whole save gives other bytes each time\n", kind.name);
            return 1;
        }
    }
    std::sort(took.begin(), took.end());
    // The median: index 2 of the five sorted times.
    const double saveUs = took[took.size() / 2];

    std::mt19937_64 random(seed);
    // Delays are uniform between zero and the median save time in microseconds; with a median of
    // 80000 µs a kill comes within the first 80 ms after ready.
    std::uniform_real_distribution<double> delay(0.0, saveUs);
    // A run ends "old" or "new" when every file is; "between" when a save of
    // several files was cut between them, each file whole; "other" when any
    // file is neither.
    int kills = 0, oldRuns = 0, newRuns = 0, between = 0, other = 0;
    QStringList leftovers;
    for (int i = 0; i < runs; ++i) {
        // Puts the folder back to old and keeps the names of files the previous killed save left
        // behind.
        leftovers += restore(victim.dir, oldFiles);
        const Spawned s = spawnChild(self, kind, victim.dir, 1);
        if (s.pid < 0 || !waitReady(s))
            return 1;
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay(random)));
        ::kill(s.pid, SIGKILL);
        int status = 0;
        ::waitpid(s.pid, &status, 0);
        // A child that finished before the signal exits normally and is not counted as a kill.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++kills;
        int asOld = 0, asNew = 0, neither = 0;
        for (const Expected &e : expected) {
            const QString path = QDir(victim.dir).filePath(e.name);
            const QByteArray now = readAll(path);
            const QString loaded = kind.load(victim, path);
            // A file counts as old or new only when its bytes and its loaded fingerprint both
            // match.
            if (now == e.oldBytes && loaded == e.oldLoad) {
                ++asOld;
            } else if (now == e.newBytes && loaded == e.newLoad) {
                ++asNew;
            } else {
                ++neither;
                std::fprintf(stderr, "%s: run %d: %s is neither old nor new (%lld bytes): %s\n",
                             kind.name, i, qPrintable(e.name), qint64(now.size()),
                             qPrintable(loaded.left(200)));
            }
        }
        // For example, two targets with one old and one new give "between"; one file neither old
        // nor new makes the run "other" whatever the rest are.
        if (neither > 0)
            ++other;
        else if (asNew == 0)
            ++oldRuns;
        else if (asOld == 0)
            ++newRuns;
        else
            ++between;
    }
    // Catches what the last killed save left.
    leftovers += restore(victim.dir, oldFiles);
    // A lock file of a note killed while it held the lock, or a whole
    // temporary file of a save killed between linking it and its rename.
    const qsizetype locks = std::count_if(leftovers.cbegin(), leftovers.cend(),
                                          [](const QString &n) { return n.endsWith(u".lock"); });
    // Columns match the header: temps is leftovers less lock files, save ms is saveUs / 1000, so
    // 80000 µs prints 80.0.
    std::printf("%-15s %5d %5d %5d %5d %7d %5d %5lld %5lld %8.1f\n", kind.name, runs, kills,
                oldRuns, newRuns, between, other, qint64(leftovers.size() - locks), qint64(locks),
                saveUs / 1000.0);
    std::fflush(stdout);
    // Duplicates are removed only after counting, so the counts include each run's repeat of a
    // name.
    leftovers.removeDuplicates();
    if (!leftovers.isEmpty())
        std::fprintf(stderr, "%s: left behind by killed saves: %s\n", kind.name,
                     qPrintable(leftovers.mid(0, 5).join(QStringLiteral(", "))));
    // Exit 3 when any run left a file neither old nor new; setup failures above return 1.
    return other == 0 ? 0 : 3;
}

} // namespace

int main(int argc, char **argv)
{
    // Needed for arguments() and applicationFilePath(), which run uses to start the children.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::vector<Kind> all = kinds();
    if (args.size() == 2 && args[1] == QLatin1String("kinds")) {
        for (const Kind &k : all)
            std::printf("%s\n", k.name);
        return 0;
    }
    if (args.size() == 2 && args[1] == QLatin1String("header")) {
        std::printf("%-15s %5s %5s %5s %5s %7s %5s %5s %5s %8s\n", "kind", "runs", "kills", "old",
                    "new", "between", "other", "temps", "locks", "save ms");
        return 0;
    }
    // The kind is the third argument for both child and run; the fourth and fifth are the folder
    // and the variant or run count, where a non-number reads as 0.
    if (args.size() >= 5) {
        const Kind *kind = findKind(all, args[2]);
        if (!kind) {
            std::fprintf(stderr, "no kind %s\n", qPrintable(args[2]));
            return 2;
        }
        if (args[1] == QLatin1String("child"))
            return child(*kind, args[3], args[4].toInt());
        if (args[1] == QLatin1String("run")) {
            // Without a seed one is drawn; it goes to stderr so a failing run can be repeated with
            // the same delays.
            const unsigned seed = args.size() > 5 ? args[5].toUInt() : std::random_device()();
            std::fprintf(stderr, "%s: seed %u\n", kind->name, seed);
            return run(QCoreApplication::applicationFilePath(), *kind, args[3], args[4].toInt(),
                       seed);
        }
    }
    // The header form prints the column names that run's table rows line up with.
    std::fprintf(stderr, "usage: crash_driver run KIND FOLDER RUNS [SEED] | child KIND FOLDER "
                         "VARIANT | kinds | header\n");
    return 2;
}
