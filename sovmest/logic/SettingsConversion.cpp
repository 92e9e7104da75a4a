/*
 * Brings one user's credential files and settings file into their current form and reports what
 * was converted, skipped or failed. Converter::credentials reads a file and its conversion mark.
 * Each key then gets a Step from stepFor: kept, encoded as text, or sealed as a password through
 * the codec. The file is saved, then marked Converted or Partly in the settings file, depending on
 * whether any value failed. alarms() does its one change once and marks the settings file itself.
 * passwordsToSeal uses the same stepFor without writing anything, so its count matches what a
 * conversion would seal.
 */
#include "sovmest/logic/SettingsConversion.h"

#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"

namespace vremix::sovmest {
namespace {

namespace cf = credentialfiles;

// The value read for an absent key, so absent fields are converted like any stored value.
const QString kNo = QStringLiteral("Нет");
constexpr QStringView kSettings = u" Vremix.ini";

// What one value of a file becomes.
enum class Step
{
    Keep,
    Encode,
    Seal
};

// Checks run in order. The placeholder and sealed passwords are always kept. Values already in
// today's form are kept only in a Partly file; in an unmarked file they are converted again. A
// present password is sealed, and everything else, including an absent password read as "Нет", is
// encoded.
Step stepFor(const QString &stored, bool present, bool isPassword, cf::Mark mark)
{
    // The clock's own placeholder and sealed passwords are today's forms
    // whatever the mark says; so is anything in a partly converted file
    // that reads as today's form.
    if (stored == CredentialCodec::kPlaceholder ||
        (isPassword && CredentialCodec::isPasswordForm(stored)))
        return Step::Keep;
    if (mark == cf::Mark::Partly && CredentialCodec::isTodaysForm(stored, isPassword))
        return Step::Keep;
    // An absent password becomes the default "Нет", which is no secret.
    return isPassword && present ? Step::Seal : Step::Encode;
}

class Converter
{
public:
    Converter(const Profile &profile, DataProtection *protection, ConversionReport &report)
        : m_profile(profile), m_codec(protection), m_report(report)
    {
    }

    // Converts one credential file unless it is marked converted; the file is
    // written once, then its mark.
    void credentials(QStringView literal)
    {
        // The report uses the trimmed literal, so " Vremix.ini" is reported as "Vremix.ini".
        const QString name = literal.trimmed().toString();
        IniFile ini(m_profile.userFile(literal));
        // A refused file is neither written nor marked, and the remaining files are still
        // processed.
        if (ini.readProblem()) {
            m_report.problems.append(*ini.readProblem());
            return;
        }
        const cf::Mark mark = cf::markOf(IniFile(m_profile.userFile(kSettings)), literal, ini);
        if (mark == cf::Mark::Converted) {
            m_report.skipped.append(name);
            return;
        }
        m_file = name;
        // Counting problems from here tells whether this file's own values all converted.
        const qsizetype problemsBefore = m_report.problems.size();
        for (const cf::Key &k : cf::keysOf(literal, ini))
            convert(ini, k, mark);
        cf::dropLegacyMark(ini);
        // If the save fails no mark is written, so a later run handles the file again.
        if (!ini.save()) {
            m_report.problems.append(QStringLiteral("Файл %1 не удалось записать.").arg(name));
            return;
        }
        m_report.converted.append(name);
        // Values left as they were keep the file open to a later run.
        const bool whole = m_report.problems.size() == problemsBefore;
        IniFile settings(m_profile.userFile(kSettings));
        // A value that failed to convert leaves the mark at Partly. A later run then keeps what is
        // already converted and retries the rest.
        cf::setMark(settings, literal, whole ? cf::Mark::Converted : cf::Mark::Partly);
        if (!settings.save())
            m_report.problems.append(
                QStringLiteral("Отметка о преобразовании %1 не записана в файл настроек.")
                    .arg(name));
    }

    // "Всего_будильников" := 4, once.
    void alarms()
    {
        const QString name = kSettings.trimmed().toString();
        IniFile ini(m_profile.userFile(kSettings));
        if (ini.readProblem()) {
            m_report.problems.append(*ini.readProblem());
            return;
        }
        // Earlier builds marked the settings file inside itself.
        if (ini.readBool(cf::kMarkSection, name, false) ||
            ini.readBool(cf::kMarkSection, cf::kLegacyMarkKey, false)) {
            m_report.skipped.append(name);
            return;
        }
        // The value and its mark go into the same file, so one save commits both or neither.
        ini.writeInteger(u"Настройки", u"Всего_будильников", 4);
        ini.writeBool(cf::kMarkSection, name, true);
        if (ini.save())
            m_report.converted.append(name);
        else
            m_report.problems.append(QStringLiteral("Файл %1 не удалось записать.").arg(name));
    }

private:
    void convert(IniFile &ini, const cf::Key &k, cf::Mark mark)
    {
        // Checked before reading, because the kNo default would hide that the key is absent.
        const bool present = ini.valueExists(k.section, k.key);
        const QString value = ini.readString(k.section, k.key, kNo);
        // Names the field in the codec's error messages, for example «key» [section] of the file
        // being converted.
        const QString field = QStringLiteral("«%1» [%2] файла «%3»").arg(k.key, k.section, m_file);
        switch (stepFor(value, present, k.isPassword, mark)) {
        case Step::Keep:
            return;
        case Step::Encode:
            return put(ini, k, CredentialCodec::encodeText(value, field));
        case Step::Seal:
            return put(ini, k, m_codec.writePassword(value, field));
        }
    }

    void put(IniFile &ini, const cf::Key &k, const CredentialCodec::Result &r)
    {
        // A failed value stays as it was, and its error counts against the file, which then ends
        // up marked Partly.
        if (r)
            ini.writeString(k.section, k.key, *r.value);
        else
            m_report.problems.append(r.error);
    }

    const Profile &m_profile;
    CredentialCodec m_codec;
    ConversionReport &m_report;
    QString m_file;
};

} // namespace

// Files are converted in a fixed order: mail, SMS, the settings file's alarm count, then the book.
// A problem in one file does not stop the others.
ConversionReport convertUserFiles(const Profile &profile, DataProtection *protection)
{
    ConversionReport report;
    Converter c(profile, protection, report);
    c.credentials(cf::kMail);
    c.credentials(cf::kSms);
    c.alarms();
    c.credentials(cf::kBook);
    return report;
}

// Counts only mail and SMS passwords in files not marked Converted that stepFor would seal. Absent
// passwords and passwords already in today's form are not counted.
int passwordsToSeal(const Profile &profile)
{
    int count = 0;
    const IniFile settings(profile.userFile(kSettings));
    for (QStringView literal : {cf::kMail, cf::kSms}) {
        const IniFile ini(profile.userFile(literal));
        const cf::Mark mark = cf::markOf(settings, literal, ini);
        if (mark == cf::Mark::Converted)
            continue;
        for (const cf::Key &k : cf::keysOf(literal, ini)) {
            if (k.isPassword &&
                stepFor(ini.readString(k.section, k.key, kNo), ini.valueExists(k.section, k.key),
                        true, mark) == Step::Seal)
                ++count;
        }
    }
    return count;
}

} // namespace vremix::sovmest
