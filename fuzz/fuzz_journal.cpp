// One journal entry written over any existing journal file.
#include "clock/core/logic/Journal.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <limits>

using namespace vremix;
using namespace vremix::clock;
using namespace vremix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte is needed to pick the event, so empty input is skipped.
    if (size == 0)
        return 0;
    static const QString kEvents[] = {
        QStringLiteral("Старт"),
        QStringLiteral("Перезагрузка"),
        QStringLiteral("Выход из программы"),
        QStringLiteral("Выключение компьютера"),
        QStringLiteral("Завершение сеанса"),
        QStringLiteral("Неизвестное выключение"),
    };
    // The first byte picks the event modulo 6, so a byte of 7 gives "Перезагрузка". The other
    // bytes become the journal file that was already there.
    const QString &event = kEvents[data[0] % std::size(kEvents)];
    const QString path = fileWith("ClockLog.ini", data + 1, size - 1);
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 3));
    Journal(path, QStringLiteral("fuzz")).write(event, when);

    const IniFile ini(path);
    FUZZ_CHECK(!ini.readProblem());
    const QString st = Journal::statisticsSection();
    // A missing key reads as -1, which fails the checks below that each count is at least 0 or 1.
    const auto count = [&](QStringView key) { return ini.readInteger(st, key, -1); };
    const int runs = count(u"Runs");
    const int starts = count(u"Starts");
    const int reboots = count(u"Reboots");
    const int exits = count(u"Exits");
    const int logoffs = count(u"Logoffs");
    FUZZ_CHECK(runs >= 1);
    FUZZ_CHECK(starts >= 0 && reboots >= 0 && exits >= 0 && logoffs >= 0);
    // The difference is worked out in 64 bits and then clamped to int. For example, runs 1 with
    // starts and reboots each at the int maximum gives -4294967293, which clamps to the int
    // minimum.
    const auto clamped = [](qint64 v) {
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    FUZZ_CHECK(count(u"Runs-(Starts+Reboots+Exits+Logoffs)") ==
               clamped(qint64(runs) - (qint64(starts) + reboots + exits + logoffs)));
    FUZZ_CHECK(count(u"Starts-(Reboots+Exits+Logoffs)") ==
               clamped(qint64(starts) - (qint64(reboots) + exits + logoffs)));
    // The entry goes under a section named for its date and a key named for its time. Its value is
    // the event followed by the journal's name in angle brackets.
    FUZZ_CHECK(ini.readString(u"14.12.2026", u"9:05:03", {}) == event + QStringLiteral(" >fuzz<"));
    return 0;
}
