#include "clock/core/logic/Journal.h"

#include "common/DateTime.h"
#include "common/IniFile.h"

#include <QLockFile>

#include <algorithm>
#include <limits>

namespace vremix::clock {

Journal::Journal(QString path, QString userName)
    : m_path(std::move(path)), m_userName(std::move(userName))
{
}

void Journal::write(const QString &event, const QDateTime &now) const
{
    // The journal itself is replaced by rename on every save, so the lock
    // lives in a file of its own beside it.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Waiting longer than this means another clock hangs; the entry is then
    // written anyway rather than lost.
    const bool locked = lock.tryLock(5000);

    IniFile ini(m_path);
    if (ini.readProblem()) {
        // Left as it is: the entry is lost rather than the file. The lock
        // goes with its object.
        qWarning("clock: %s", qUtf8Printable(*ini.readProblem()));
        return;
    }
    const QString st = statisticsSection();
    // A count is never negative and stops at the largest int rather than
    // wrapping; the differences are worked out wide and clamped the same way.
    const auto count = [&](QStringView key) { return std::max(0, ini.readInteger(st, key, 0)); };
    const auto bump = [](int &n) {
        if (n < std::numeric_limits<int>::max())
            ++n;
    };
    const auto clamped = [](qint64 v) {
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    int starts = count(u"Starts");
    int reboots = count(u"Reboots");
    int exits = count(u"Exits");
    int runs = count(u"Runs");
    int logoffs = count(u"Logoffs");
    bump(runs);
    if (event == u"Старт")
        bump(starts);
    else if (event == u"Перезагрузка")
        bump(reboots);
    else if (event == u"Выход из программы" || event == u"Выключение компьютера")
        bump(exits);
    else if (event == u"Завершение сеанса")
        bump(logoffs);

    ini.writeInteger(st, u"Starts", starts);
    ini.writeInteger(st, u"Reboots", reboots);
    ini.writeInteger(st, u"Exits", exits);
    ini.writeInteger(st, u"Logoffs", logoffs);
    ini.writeInteger(st, u"Runs-(Starts+Reboots+Exits+Logoffs)",
                     clamped(qint64(runs) - (qint64(starts) + reboots + exits + logoffs)));
    ini.writeInteger(st, u"Starts-(Reboots+Exits+Logoffs)",
                     clamped(qint64(starts) - (qint64(reboots) + exits + logoffs)));
    ini.writeInteger(st, u"Runs", runs);

    static const FormatSettings fs = FormatSettings::russian();
    const TDateTime t = toTDateTime(now);
    ini.writeString(dateToStr(t, fs), timeToStr(t, fs),
                    event + QStringLiteral(" >") + m_userName + u'<');
    if (!ini.save())
        qWarning("clock: the journal could not be written");
    if (locked)
        lock.unlock();
}

} // namespace vremix::clock
