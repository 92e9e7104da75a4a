#include "sovmest/logic/SettingsConversion.h"

#include "common/CredentialCodec.h"
#include "common/IniFile.h"

#include <functional>

namespace vremix::sovmest {
namespace {

const QString kNo = QStringLiteral("Нет");

class Converter
{
public:
    Converter(const Profile &profile, DataProtection *protection, ConversionReport &report)
        : m_profile(profile), m_codec(protection), m_report(report)
    {
    }

    // Converts one file unless it carries the mark; the file is written once.
    void file(QStringView literal, const std::function<void(IniFile &)> &convert)
    {
        const QString name = literal.trimmed().toString();
        IniFile ini(m_profile.userFile(literal));
        if (ini.readProblem()) {
            m_report.problems.append(*ini.readProblem());
            return;
        }
        if (ini.readBool(CredentialCodec::kConvertedSection, CredentialCodec::kConvertedKey,
                         false)) {
            m_report.skipped.append(name);
            return;
        }
        m_file = name;
        convert(ini);
        ini.writeBool(CredentialCodec::kConvertedSection, CredentialCodec::kConvertedKey, true);
        if (ini.save())
            m_report.converted.append(name);
        else
            m_report.problems.append(QStringLiteral("Файл %1 не удалось записать.").arg(name));
    }

    void text(IniFile &ini, const QString &section, QStringView key)
    {
        const QString value = ini.readString(section, key, kNo);
        put(ini, section, key, CredentialCodec::encodeText(value, field(section, key)));
    }

    void password(IniFile &ini, const QString &section, QStringView key)
    {
        const QString value = ini.readString(section, key, kNo);
        if (CredentialCodec::isPasswordForm(value))
            return;
        put(ini, section, key, m_codec.writePassword(value, field(section, key)));
    }

private:
    QString field(const QString &section, QStringView key) const
    {
        return QStringLiteral("%1» [%2] файла «%3").arg(key.toString(), section, m_file);
    }

    void put(IniFile &ini, const QString &section, QStringView key,
             const CredentialCodec::Result &r)
    {
        if (r)
            ini.writeString(section, key, *r.value);
        else
            m_report.problems.append(r.error);
    }

    const Profile &m_profile;
    CredentialCodec m_codec;
    ConversionReport &m_report;
    QString m_file;
};

} // namespace

ConversionReport convertUserFiles(const Profile &profile, DataProtection *protection)
{
    ConversionReport report;
    Converter c(profile, protection, report);
    c.file(u" mail.ini", [&](IniFile &ini) {
        for (int i = 0; i < 5; ++i) {
            const QString section = QString::number(i);
            c.text(ini, section, u"Хост");
            c.text(ini, section, u"Логин");
            c.password(ini, section, u"Пароль");
        }
    });
    c.file(u" sms.ini", [&](IniFile &ini) {
        const QString section = QStringLiteral("Настройки");
        c.text(ini, section, u"Сервер");
        c.text(ini, section, u"Логин");
        c.password(ini, section, u"Пароль");
    });
    c.file(u" Vremix.ini",
           [](IniFile &ini) { ini.writeInteger(u"Настройки", u"Всего_будильников", 4); });
    c.file(u" book.ini", [&](IniFile &ini) {
        for (const QString &section : ini.sections()) {
            if (section.compare(CredentialCodec::kConvertedSection, Qt::CaseInsensitive) != 0)
                c.text(ini, section, u"Адрес");
        }
    });
    return report;
}

} // namespace vremix::sovmest
