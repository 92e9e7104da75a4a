#include "clock/net/logic/MailSettings.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "sovmest/logic/SettingsConversion.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::test;

namespace {

class ConversionTest : public ::testing::Test
{
protected:
    QString file(const char *literal) const { return profile.userFile(QString::fromUtf8(literal)); }
    void write(const char *literal, const QString &text)
    {
        writeAll(file(literal), toCp1251(text));
    }
    sovmest::ConversionReport convert() { return sovmest::convertUserFiles(profile, &protection); }

    QTemporaryDir dir;
    Profile profile{dir.path(), dir.path(), QString(), QStringLiteral("ivan")};
    FakeProtection protection;
};

} // namespace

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
    // Absent keys end up holding "Нет" in their form.
    EXPECT_EQ(mail.accounts[1].password, QStringLiteral("Нет"));
    EXPECT_EQ(mail.accounts[4].host, QStringLiteral("Нет"));
    const IniFile mailIni(file(" mail.ini"));
    EXPECT_TRUE(CredentialCodec::isPasswordForm(mailIni.readString(u"1", u"Пароль", QString())));
    EXPECT_FALSE(mailIni.readString(u"0", u"Пароль", QString()).contains(QStringLiteral("qwerty")));

    const IniFile book(file(" book.ini"));
    const QString names[] = {QStringLiteral("Мама"), QStringLiteral("Папа"),
                             QStringLiteral("Работа")};
    const QString addresses[] = {QStringLiteral("79001234567"), QStringLiteral("79007654321"),
                                 QStringLiteral("boss@example.com")};
    for (int i = 0; i < 3; ++i) {
        const QString stored = book.readString(names[i], u"Адрес", QString());
        EXPECT_NE(stored, addresses[i]);
        EXPECT_EQ(CredentialCodec::decodeText(stored, QString()).value, addresses[i]);
    }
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

TEST_F(ConversionTest, SealedPasswordsAndFilesTheClockWroteAreLeftAlone)
{
    const CredentialCodec codec(&protection);
    const QString sealed = *codec.writePassword(QStringLiteral("secret"), QString()).value;
    // A sealed password in a file without the mark stays as it is.
    write(" sms.ini",
          QStringLiteral("[Настройки]\r\nСервер=smtp.mail.ru\r\nПароль=%1\r\n").arg(sealed));
    // mail.ini as the current clock writes it carries the mark.
    net::MailSettings mail;
    mail.accounts[0].host = QStringLiteral("pop.mail.ru");
    IniFile ini(file(" mail.ini"));
    ASSERT_TRUE(net::storeMailSettings(mail, codec, ini).isEmpty());
    ASSERT_TRUE(ini.save());
    const QByteArray mailBefore = readAll(file(" mail.ini"));

    const sovmest::ConversionReport report = convert();
    EXPECT_EQ(report.skipped, QStringList{QStringLiteral("mail.ini")});
    EXPECT_EQ(readAll(file(" mail.ini")), mailBefore);
    EXPECT_EQ(IniFile(file(" sms.ini")).readString(u"Настройки", u"Пароль", QString()), sealed);
}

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
