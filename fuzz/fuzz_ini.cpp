// The INI reader over any bytes, then reads, writes and a save round trip.
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace {

// What a value reads as after it was written.
QString asRead(const QString &written)
{
    // Follows the reader: line breaks become spaces, the ends are trimmed and the text is cut to
    // kMaxValueLength, so "\r\n a\nb " reads back as "a b".
    QString clean = written;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    return clean.trimmed().left(IniFile::kMaxValueLength);
}

// Every section and key that is listed must also report that it exists. Each value is then read as
// each type only to find crashes.
void checkEveryValue(const IniFile &ini)
{
    static const FormatSettings ru = FormatSettings::russian();
    for (const QString &section : ini.sections()) {
        FUZZ_CHECK(ini.sectionExists(section));
        for (const QString &key : ini.keys(section)) {
            FUZZ_CHECK(ini.valueExists(section, key));
            FUZZ_CHECK(ini.readString(section, key, {}).size() <= IniFile::kMaxValueLength);
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
            ini.readDate(section, key, kUnsetDateTime, ru);
            ini.readTime(section, key, kUnsetDateTime, ru);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The raw input becomes the file, and any bytes must load with no reported read problem.
    IniFile ini(fileWith("in.ini", data, size));
    FUZZ_CHECK(!ini.readProblem());
    checkEveryValue(ini);

    // A value made of the input itself, line breaks and all.
    const QString value = fromCp1251(bytesOf(data, std::min<std::size_t>(size, 3000)));
    const QStringList sections = ini.sections();
    if (!sections.isEmpty()) {
        const QString &first = sections.first();
        const QStringList keys = ini.keys(first);
        if (!keys.isEmpty()) {
            // The input overwrites the first key that already exists, then goes under a new key.
            ini.writeString(first, keys.first(), value);
            FUZZ_CHECK(ini.readString(first, keys.first(), {}) == asRead(value));
        }
        ini.writeString(first, u"FuzzNew", value);
        FUZZ_CHECK(ini.readString(first, u"FuzzNew", {}) == asRead(value));
        ini.writeInteger(first, u"FuzzNumber", -12345);
        // Key lookup ignores case: the key is written as "FuzzNumber" and read as "fuzznumber".
        FUZZ_CHECK(ini.readInteger(first, u"fuzznumber", 0) == -12345);
    }
    ini.writeString(u"Fuzz Section", u"Key", value);
    // Section and key names also ignore case, and writing to a missing section creates it.
    FUZZ_CHECK(ini.readString(u"fuzz section", u"KEY", {}) == asRead(value));
    // Erasing happens only with two or more sections, so the first section, whose keys are read
    // next, survives.
    if (sections.size() > 1) {
        ini.eraseSection(sections.last());
        const QStringList keys = ini.keys(sections.first());
        if (!keys.isEmpty())
            ini.deleteKey(sections.first(), keys.last());
    }
    checkEveryValue(ini);

    // What is written reads back as the same file.
    const QString text = ini.toText();
    // The text is encoded as CP1251, stored as a second file and parsed again. It must give the
    // same text and the same sections and keys, in the same order.
    const QByteArray bytes = toCp1251(text);
    const IniFile back(fileWith("back.ini", reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                std::size_t(bytes.size())));
    FUZZ_CHECK(back.toText() == text);
    FUZZ_CHECK(back.sections() == ini.sections());
    for (const QString &section : back.sections())
        FUZZ_CHECK(back.keys(section) == ini.keys(section));
    return 0;
}
