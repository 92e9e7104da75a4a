// The conversion of an old release's files over any bytes, as mail.ini,
// sms.ini, the settings file and book.ini at once: a file the run marks
// converted holds only today's forms, a password is left to seal only with a
// problem named, and a second run skips what the first finished and changes
// none of it.
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/Profile.h"
#include "fuzz/FuzzSupport.h"
#include "sovmest/logic/SettingsConversion.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace cf = vremix::credentialfiles;

namespace {

const QStringView kFiles[] = {cf::kMail, cf::kSms, cf::kBook};

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static ScrambleProtection protection;
    fileWith("fuzz mail.ini", data, size);
    fileWith("fuzz sms.ini", data, size);
    fileWith("fuzz book.ini", data, size);
    fileWith("fuzz Vremix.ini", data, size);
    const QString dir = folder().path() + u'/';
    const Profile profile(dir, dir, QString(), QStringLiteral("fuzz"));

    const int toSeal = sovmest::passwordsToSeal(profile);
    FUZZ_CHECK(toSeal >= 0 && toSeal <= 6);
    const sovmest::ConversionReport first = sovmest::convertUserFiles(profile, &protection);
    FUZZ_CHECK(first.converted.size() + first.skipped.size() <= 4);
    const IniFile settings(profile.userFile(u" Vremix.ini"));
    // A file marked before is skipped whatever it holds; one this run marks
    // converted holds today's forms only.
    for (const QStringView literal : kFiles) {
        const IniFile file(profile.userFile(literal));
        if (first.converted.contains(literal.trimmed().toString()) &&
            cf::markOf(settings, literal, file) == cf::Mark::Converted)
            FUZZ_CHECK(cf::allTodaysForm(literal, file));
    }
    if (first.converted.contains(QStringLiteral("Vremix.ini")))
        FUZZ_CHECK(settings.readInteger(u"Настройки", u"Всего_будильников", 0) == 4);
    // Sealing needs no key here; every value left as it was is too long for
    // the text form or does not read.
    FUZZ_CHECK(sovmest::passwordsToSeal(profile) == 0 || !first.problems.isEmpty());

    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = contents(profile.userFile(kFiles[i]));
    const sovmest::ConversionReport second = sovmest::convertUserFiles(profile, &protection);
    FUZZ_CHECK(second.skipped.contains(QStringLiteral("Vremix.ini")));
    for (int i = 0; i < 3; ++i) {
        const QString name = kFiles[i].trimmed().toString();
        if (first.converted.contains(name) && !first.problems.join(u'\n').contains(name)) {
            FUZZ_CHECK(second.skipped.contains(name));
            FUZZ_CHECK(contents(profile.userFile(kFiles[i])) == before[i]);
        }
    }
    return 0;
}
