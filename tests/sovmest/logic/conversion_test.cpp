/*
 * Tests convertUserFiles, which turns a user's old plain-text mail, sms, address-book and settings
 * files into the forms the clock reads, and reports what it converted, skipped or could not
 * convert. ConversionTest writes CP1251 files into a temporary profile and runs the conversion
 * with a fake protection whose protects counter shows how many passwords were sealed.
 * ClockRoundTrip adds the clock's own load-and-save paths, so tests can save files through the
 * clock first and check that this leaves old values alone until the conversion handles them. Each
 * check reads results back through the clock's loaders or the raw bytes.
 */
#include "clock/net/logic/AddressBook.h"
#include "clock/net/logic/MailSettings.h"
#include "clock/net/logic/SmsSettings.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/Xxe.h"
#include "sovmest/logic/SettingsConversion.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

// Both profile folders are one temporary folder, so every file the conversion or the clock touches
// lands there.
class ConversionTest : public ::testing::Test
{
protected:
    // Paths go through the profile, as in the program, so a name such as " mail.ini" resolves to
    // the same file the conversion and the clock use.
    QString file(const char *literal) const { return profile.userFile(QString::fromUtf8(literal)); }
    // Text is written in CP1251, the encoding the ini files are read in.
    void write(const char *literal, const QString &text)
    {
        writeAll(file(literal), toCp1251(text));
    }
    // Passing the fake protection lets a test count the passwords the conversion seals.
    sovmest::ConversionReport convert() { return sovmest::convertUserFiles(profile, &protection); }

    QTemporaryDir dir;
    Profile profile{dir.path(), dir.path(), QString(), QStringLiteral("ivan")};
    FakeProtection protection;
};

} // namespace

// Plain mail, book, sms and settings files are all converted, in the order mail, sms, settings,
// book, and then read back correctly through the clock's own loaders.
TEST_F(ConversionTest, OldPlainFilesAreReadByTheClockAfterwards)
{
    write(" mail.ini", QStringLiteral("[0]\r\nХост=pop.mail.ru\r\nЛогин=иван\r\nПароль=qwerty\r\n"
                                      "Название=Дом\r\nВключен=1\r\nПорт=110\r\n"
                                      "[1]\r\nХост=pop.yandex.ru\r\nЛогин=ivan\r\n"));
    write(" book.ini", QStringLiteral("[Мама]\r\nАдрес=79001234567\r\nШлюз=МТС\r\n"
                                      "[Папа]\r\nАдрес=79007654321\r\nШлюз=Билайн\r\n"
                                      "[Работа]\r\nАдрес=boss@example.com\r\nШлюз=E-Mail\r\n"));
    write(" sms.ini", QStringLiteral("[Настройки]\r\nСервер=smtp.mail.ru\r\nЛогин=ivan\r\n"
                                     "Пароль=pass\r\n"));
    // The settings file comes in with an alarm count of 0 and goes out with 4, while unrelated
    // keys such as Слева keep their value.
    write(" Vremix.ini", QStringLiteral("[Настройки]\r\nВсего_будильников=0\r\nСлева=10\r\n"));

    const sovmest::ConversionReport report = convert();
    EXPECT_EQ(report.converted,
              (QStringList{QStringLiteral("mail.ini"), QStringLiteral("sms.ini"),
                           QStringLiteral("Vremix.ini"), QStringLiteral("book.ini")}));
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'\n').toStdString();

    const CredentialCodec codec(&protection);
    QStringList problems;
    const net::MailSettings mail =
        net::loadMailSettings(IniFile(file(" mail.ini")), codec, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(mail.accounts[0].host, QStringLiteral("pop.mail.ru"));
    EXPECT_EQ(mail.accounts[0].login, QStringLiteral("иван"));
    EXPECT_EQ(mail.accounts[0].password, QStringLiteral("qwerty"));
    EXPECT_EQ(mail.accounts[0].name, QStringLiteral("Дом"));
    EXPECT_EQ(mail.accounts[1].host, QStringLiteral("pop.yandex.ru"));
    // Absent keys end up holding "Нет" in their form; the default of an
    // absent password is no secret and needs no key.
    EXPECT_EQ(mail.accounts[1].password, QStringLiteral("Нет"));
    EXPECT_EQ(mail.accounts[4].host, QStringLiteral("Нет"));
    const IniFile mailIni(file(" mail.ini"));
    // The absent password is stored as the text form of "Нет", not sealed, which is why only two
    // passwords were protected.
    EXPECT_EQ(mailIni.readString(u"1", u"Пароль", QString()), *xxeEncode(u"Нет"));
    EXPECT_TRUE(CredentialCodec::isPasswordForm(mailIni.readString(u"0", u"Пароль", QString())));
    EXPECT_EQ(protection.protects, 2); // qwerty and pass

    const IniFile book(file(" book.ini"));
    const QString names[] = {QStringLiteral("Мама"), QStringLiteral("Папа"),
                             QStringLiteral("Работа")};
    const QString addresses[] = {QStringLiteral("79001234567"), QStringLiteral("79007654321"),
                                 QStringLiteral("boss@example.com")};
    // Each stored address differs from the plain one yet decodes to it, so every address was
    // converted.
    for (int i = 0; i < 3; ++i) {
        const QString stored = book.readString(names[i], u"Адрес", QString());
        EXPECT_NE(stored, addresses[i]);
        EXPECT_EQ(CredentialCodec::decodeText(stored, QString()).value, addresses[i]);
    }
    // The gateway is not a credential and stays plain.
    EXPECT_EQ(book.readString(u"Папа", u"Шлюз", QString()), QStringLiteral("Билайн"));

    const IniFile sms(file(" sms.ini"));
    EXPECT_EQ(
        CredentialCodec::decodeText(sms.readString(u"Настройки", u"Сервер", QString()), QString())
            .value,
        QStringLiteral("smtp.mail.ru"));
    EXPECT_EQ(
        codec.readPassword(sms.readString(u"Настройки", u"Пароль", QString()), QString()).value,
        QStringLiteral("pass"));

    const IniFile settings(file(" Vremix.ini"));
    EXPECT_EQ(settings.readInteger(u"Настройки", u"Всего_будильников", 0), 4);
    EXPECT_EQ(settings.readInteger(u"Настройки", u"Слева", 0), 10);
}

// After a first conversion the folder holds four files; a second run converts none, skips all four
// and leaves every byte as it was.
TEST_F(ConversionTest, ASecondRunChangesNothing)
{
    write(" mail.ini", QStringLiteral("[0]\r\nХост=pop.mail.ru\r\nПароль=qwerty\r\n"));
    write(" book.ini", QStringLiteral("[Мама]\r\nАдрес=79001234567\r\n"));
    convert();
    QDir folder(dir.path());
    QHash<QString, QByteArray> before;
    for (const QString &name : folder.entryList(QDir::Files))
        before.insert(name, readAll(folder.filePath(name)));
    EXPECT_EQ(before.size(), 4);

    const sovmest::ConversionReport again = convert();
    EXPECT_TRUE(again.converted.isEmpty());
    EXPECT_EQ(again.skipped.size(), 4);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(readAll(folder.filePath(it.key())), it.value()) << it.key().toStdString();
}

// A password already sealed by the codec stays exactly as written, even in a file with no
// conversion mark.
TEST_F(ConversionTest, SealedPasswordsInAnUnmarkedFileAreLeftAlone)
{
    const CredentialCodec codec(&protection);
    const QString sealed = *codec.writePassword(QStringLiteral("secret"), QString()).value;
    write(" sms.ini",
          QStringLiteral("[Настройки]\r\nСервер=smtp.mail.ru\r\nПароль=%1\r\n").arg(sealed));
    convert();
    EXPECT_EQ(IniFile(file(" sms.ini")).readString(u"Настройки", u"Пароль", QString()), sealed);
}

// What the clock does with each file: loads it, lets the person change
// nothing (or, for the book, add a recipient, the one way the clock writes
// it), and saves it through the same path as the running clock.
class ClockRoundTrip : public ConversionTest
{
protected:
    // The settings file also holds the marks telling which files were converted, in its
    // Совместимость section.
    QString settingsFile() const { return file(" Vremix.ini"); }
    // The clock's load of a credential file and its save, nothing changed.
    template <class Load, class Store>
    void clockSaves(const char *literal, const Load &load, const Store &store)
    {
        const CredentialCodec codec(&protection);
        auto settings = load(IniFile(file(literal)), codec);
        ASSERT_TRUE(net::writeCredentialFile(file(literal), QString::fromUtf8(literal),
                                             settingsFile(),
                                             [&](IniFile &ini, net::CredentialTally &tally) {
                                                 return store(settings, codec, ini, tally);
                                             })
                        .isEmpty());
    }
    void clockSavesMail()
    {
        clockSaves(
            " mail.ini",
            [](const IniFile &ini, const CredentialCodec &c) {
                return net::loadMailSettings(ini, c);
            },
            net::storeMailSettings);
    }
    void clockSavesSms()
    {
        clockSaves(
            " sms.ini",
            [](const IniFile &ini, const CredentialCodec &c) {
                return net::loadSmsSettings(ini, c);
            },
            net::storeSmsSettings);
    }
    // Adding a recipient is the one way the clock writes the book; the gateway list path is only
    // given and not prepared here.
    void clockAddsRecipient()
    {
        net::AddressBook book(file(" book.ini"), dir.filePath(QStringLiteral("shluz.ini")),
                              QString(), settingsFile());
        ASSERT_TRUE(book.addRecipient().isEmpty());
    }
    QByteArray bytes(const char *literal) const { return readAll(file(literal)); }
};

TEST_F(ClockRoundTrip, AnOldUsersValuesSurviveTheClockAndAreConvertedBySovmest)
{
    // An old release's plain values: host names with dots, logins made only of
    // letters of the text form ("user1" also reads leniently as three bytes).
    write(" mail.ini",
          QStringLiteral("[0]\r\nХост=pop.example.test\r\nЛогин=user1\r\n"
                         "Пароль=pw-old-1\r\nВключен=1\r\n"
                         "[1]\r\nХост=mail\r\nЛогин=ivan2000\r\nПароль=s3cret-pw\r\n"));
    write(" sms.ini", QStringLiteral("[Настройки]\r\nСервер=smtp.example.test\r\nЛогин=user1\r\n"
                                     "Пароль=s3cret-pw\r\n"));
    write(" book.ini", QStringLiteral("[Мама]\r\nАдрес=79001234567\r\nШлюз=МТС\r\n"
                                      "[Работа]\r\nАдрес=boss\r\nШлюз=E-Mail\r\n"));
    // Reads every credential key that keysOf lists for the file, with "(absent)" where a key is
    // missing, so values can be compared before and after a save.
    const auto credentials = [this](const char *literal) {
        const IniFile ini(file(literal));
        QStringList values;
        for (const credentialfiles::Key &k :
             credentialfiles::keysOf(QString::fromUtf8(literal), ini))
            values.append(ini.readString(k.section, k.key, u"(absent)"_s));
        return values;
    };
    const QStringList mailBefore = credentials(" mail.ini");
    const QStringList smsBefore = credentials(" sms.ini");

    clockSavesMail();
    clockSavesSms();
    clockAddsRecipient();
    // Nothing re-encoded, nothing sealed from a lenient reading, and no file
    // marked as converted while it holds old values.
    EXPECT_EQ(credentials(" mail.ini").mid(0, 6), mailBefore.mid(0, 6));
    EXPECT_EQ(credentials(" sms.ini"), smsBefore);
    // The clock sealed nothing, since it did not take lenient readings of old values for passwords
    // to protect.
    EXPECT_EQ(protection.protects, 0);
    // All three files are still listed as holding old values, and mail.ini carries no converted
    // mark.
    EXPECT_EQ(credentialfiles::filesWithOldValues(settingsFile(), profile.prefix()),
              QStringList({u"mail.ini"_s, u"sms.ini"_s, u"book.ini"_s}));
    EXPECT_NE(IniFile(settingsFile()).readString(u"Совместимость", u"mail.ini", {}), u"1"_s);

    const sovmest::ConversionReport report = convert();
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'\n').toStdString();
    // After the clock's saves, nothing is skipped and nothing fails: all three files are still
    // converted.
    EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(u' ').toStdString();

    // The clock reads the original values, and no password is left in the clear.
    const CredentialCodec codec(&protection);
    QStringList problems;
    const net::MailSettings mail =
        net::loadMailSettings(IniFile(file(" mail.ini")), codec, &problems);
    const net::SmsSettings sms = net::loadSmsSettings(IniFile(file(" sms.ini")), codec, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const QString expected[][3] = {{u"pop.example.test"_s, u"user1"_s, u"pw-old-1"_s},
                                   {u"mail"_s, u"ivan2000"_s, u"s3cret-pw"_s}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mail.accounts[i].host, expected[i][0]);
        EXPECT_EQ(mail.accounts[i].login, expected[i][1]);
        EXPECT_EQ(mail.accounts[i].password, expected[i][2]);
    }
    EXPECT_EQ(sms.server.host, u"smtp.example.test"_s);
    EXPECT_EQ(sms.server.login, u"user1"_s);
    EXPECT_EQ(sms.server.password, u"s3cret-pw"_s);
    // The raw bytes of both files contain neither old password in the clear.
    for (const char *literal : {" mail.ini", " sms.ini"}) {
        const QByteArray text = bytes(literal);
        for (const char *secret : {"pw-old-1", "s3cret-pw"})
            EXPECT_FALSE(text.contains(secret)) << literal << ' ' << secret;
    }
    const net::AddressBook book(file(" book.ini"), dir.filePath(u"shluz.ini"_s), QString(),
                                settingsFile());
    EXPECT_EQ(book.recipients(), QStringList({u"Мама"_s, u"Новый адресат"_s, u"Работа"_s}));
    EXPECT_EQ(book.recipient(u"Мама"_s).address, u"79001234567"_s);
    EXPECT_EQ(book.recipient(u"Работа"_s).address, u"boss"_s);
    // The recipient the clock added was in today's form already: not encoded twice.
    EXPECT_EQ(book.recipient(u"Новый адресат"_s).address, u"нет"_s);
    EXPECT_TRUE(credentialfiles::filesWithOldValues(settingsFile(), profile.prefix()).isEmpty());
}

// A fresh user's files, written only by the clock, are skipped by the conversion and left byte for
// byte as they were.
TEST_F(ClockRoundTrip, AFreshUsersFilesWrittenByTheClockAreLeftAsTheyAre)
{
    clockSavesMail();
    clockSavesSms();
    clockAddsRecipient();
    // The placeholders of a fresh user go back as they are: nothing to seal.
    EXPECT_EQ(protection.protects, 0);
    // The password of account 3 is stored just as the clock wrote it, and protects stayed at 0, so
    // nothing was sealed.
    EXPECT_EQ(IniFile(file(" mail.ini")).readString(u"3", u"Пароль", {}), u"7nLNv"_s);
    const QByteArray mail = bytes(" mail.ini");
    const QByteArray sms = bytes(" sms.ini");
    const QByteArray book = bytes(" book.ini");
    const sovmest::ConversionReport report = convert();
    EXPECT_EQ(report.skipped, QStringList({u"mail.ini"_s, u"sms.ini"_s, u"book.ini"_s}));
    EXPECT_EQ(bytes(" mail.ini"), mail);
    EXPECT_EQ(bytes(" sms.ini"), sms);
    EXPECT_EQ(bytes(" book.ini"), book);
}

// Files marked inside by an earlier build: mail.ini still has a plain host and is listed as
// holding old values, while the fully encoded book is not.
TEST_F(ClockRoundTrip, FilesAnEarlierBuildMarkedInsideAreConvertedOnlyWhereStillPlain)
{
    // An earlier build wrote its mark into the file whatever the file held:
    // the host stayed plain, the login was written in today's form.
    write(" mail.ini", QStringLiteral("[0]\r\nХост=pop.example.test\r\nЛогин=%1\r\n"
                                      "[Совместимость]\r\nПреобразовано=1\r\n")
                           .arg(*xxeEncode(u"ivan")));
    write(" book.ini",
          QStringLiteral("[Мама]\r\nАдрес=%1\r\n[Совместимость]\r\nПреобразовано=1\r\n")
              .arg(*xxeEncode(u"79001234567")));
    EXPECT_EQ(credentialfiles::filesWithOldValues(settingsFile(), profile.prefix()),
              QStringList({u"mail.ini"_s}));
    convert();
    const net::MailSettings mail =
        net::loadMailSettings(IniFile(file(" mail.ini")), CredentialCodec(&protection));
    EXPECT_EQ(mail.accounts[0].host, u"pop.example.test"_s);
    // The login, already in today's form, decodes once to "ivan", so the conversion did not encode
    // it a second time.
    EXPECT_EQ(mail.accounts[0].login, u"ivan"_s);
    // The marks now live in the settings file; the book lists recipients only.
    EXPECT_FALSE(IniFile(file(" book.ini")).sectionExists(u"Совместимость"));
    EXPECT_EQ(IniFile(file(" book.ini")).readString(u"Мама", u"Адрес", {}),
              *xxeEncode(u"79001234567"));
}

// A 70-character host does not fit the text form: it is reported with its key, section and file,
// and stays in the file unchanged instead of being cut.
TEST_F(ConversionTest, AValueTooLongForTheTextFormIsReportedNotCut)
{
    const QString longHost = QString(70, u'h');
    write(" mail.ini", QStringLiteral("[2]\r\nХост=%1\r\n").arg(longHost));
    const sovmest::ConversionReport report = convert();
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("«Хост» [2] файла «mail.ini»")))
        << report.problems[0].toStdString();
    EXPECT_EQ(IniFile(file(" mail.ini")).readString(u"2", u"Хост", QString()), longHost);
}
