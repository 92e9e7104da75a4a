// The tab "Солнце, луна" over any input: the location as the settings file
// keeps it and as the user types it, through the numbers to the memo's lines,
// and the lunar-day rule on any date the date field holds; the typed checks
// of the other tabs, and the biorhythm dates the same file keeps.
#include "clock/almanac/logic/BiorhythmDates.h"
#include "clock/almanac/logic/Checks.h"
#include "clock/almanac/logic/Location.h"
#include "clock/almanac/logic/SunMoon.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::almanac;
using namespace vremix::fuzz;

namespace {

// A date of the date field's range the bytes choose.
QDate dayOf(const std::uint8_t *data, std::size_t size)
{
    static const qint64 first = QDate(1752, 9, 14).toJulianDay();
    static const qint64 span = QDate(9999, 12, 31).toJulianDay() - first + 1;
    qint64 n = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 4); ++i)
        n = n * 256 + data[i];
    return QDate::fromJulianDay(first + n % span);
}

void checkSun(const Location &location, QChar separator, QDate date)
{
    Observer observer;
    try {
        observer = observerOf(location, separator);
    } catch (const ConvertError &e) {
        FUZZ_CHECK(e.message().endsWith(QStringLiteral("' is not a valid floating point value")));
        return;
    }
    try {
        const QStringList lines = sunLines(sunDay(date, observer));
        if (lines.size() == 1) {
            FUZZ_CHECK(lines[0] == QStringLiteral("Солнце не всходит") ||
                       lines[0] == QStringLiteral("Солнце не заходит"));
        } else {
            FUZZ_CHECK(lines.size() == 3);
            FUZZ_CHECK(lines[0].startsWith(QStringLiteral("Время восхода солнца ")));
            FUZZ_CHECK(lines[1].startsWith(QStringLiteral("Время захода солнца ")));
            FUZZ_CHECK(lines[2].startsWith(QStringLiteral("Долгота дня ")));
            for (const QString &line : lines)
                FUZZ_CHECK(line.endsWith(QStringLiteral(" мин.")));
        }
    } catch (const ConvertError &e) {
        FUZZ_CHECK(e.message() == QStringLiteral("Invalid floating point operation"));
    }
}

// The typed checks: any text gives their messages or the platform's
// conversion error, never anything else.
void checkTyped(const QString &text)
{
    try {
        const TaxCode code = decodeTaxCode(text);
        FUZZ_CHECK(code.memo.size() == (code.birthDate ? 2 : 1));
    } catch (const ConvertError &e) {
        FUZZ_CHECK(e.message().endsWith(QStringLiteral("' is not a valid integer value")));
    }
    try {
        const QString result = euroCheck(text.left(1), text.mid(1));
        FUZZ_CHECK(result == QStringLiteral("Номер верный!") ||
                   result == QStringLiteral("Номер неправильный! (купюра поддельная?).") ||
                   result == QStringLiteral("Введите букву и 11 цифр"));
    } catch (const ConvertError &e) {
        FUZZ_CHECK(e.message().endsWith(QStringLiteral("' is not a valid integer value")));
    }
}

// Any three numbers give the seven lines or one sentence, never a "nan" or
// "inf" in place of a figure.
void checkWeight(const QStringList &typed)
{
    double figures[3] = {};
    try {
        for (int i = 0; i < 3; ++i)
            figures[i] = strToFloat(typed.value(i), u',');
    } catch (const ConvertError &) {
        return;
    }
    for (bool male : {true, false}) {
        const QStringList report = weightReport(figures[0], figures[1], figures[2], male, u',');
        FUZZ_CHECK(report.size() == 7 || report.size() == 1);
        for (const QString &line : report)
            FUZZ_CHECK(!line.contains(QStringLiteral("nan")) &&
                       !line.contains(QStringLiteral("inf")));
    }
}

void checkMoon(QDate date)
{
    const LunarDay moon = lunarDay(date);
    FUZZ_CHECK(moon.day >= -1 && moon.day <= 30);
    FUZZ_CHECK(moon.newMoon == date.addDays(-moon.day));
    FUZZ_CHECK(moon.fullMoon == moon.newMoon.addDays(15));
    FUZZ_CHECK(moon.nextNewMoon == moon.newMoon.addDays(30));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QDate date = dayOf(data, size);
    checkMoon(date);

    // The five fields as typed: lines of the input.
    const QStringList typed =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    Location location;
    QString *fields[] = {&location.latitudeDegrees, &location.latitudeMinutes,
                         &location.longitudeDegrees, &location.longitudeMinutes, &location.zone};
    for (qsizetype i = 0; i < typed.size() && i < 5; ++i)
        *fields[i] = typed[i];
    checkTyped(typed.value(0));
    checkWeight(typed);
    checkSun(location, u',', date);
    checkSun(location, u'.', date);

    // The same input as the settings file.
    const IniFile settings(fileWith("almanac.ini", data, size));
    checkSun(readLocation(settings), u',', date);
    // Every date read is a real one: what does not parse is the default.
    const BiorhythmDates dates = readBiorhythmDates(settings);
    for (int person = 0; person < kPeople; ++person) {
        FUZZ_CHECK(dates.birth[person].isValid());
        for (QDate d : dates.memory[person])
            FUZZ_CHECK(d.isValid());
    }
    return 0;
}
