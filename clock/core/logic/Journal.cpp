#include "clock/core/logic/Journal.h"

#include "common/DateTime.h"
#include "common/IniFile.h"

#include <QLockFile>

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
    const QString st = statisticsSection();
    int starts = ini.readInteger(st, u"Starts", 0);
    int reboots = ini.readInteger(st, u"Reboots", 0);
    int exits = ini.readInteger(st, u"Exits", 0);
    const int runs = ini.readInteger(st, u"Runs", 0) + 1;
    int logoffs = ini.readInteger(st, u"Logoffs", 0);
    if (event == u"Старт")
        ++starts;
    else if (event == u"Перезагрузка")
        ++reboots;
    else if (event == u"Выход из программы" || event == u"Выключение компьютера")
        ++exits;
    else if (event == u"Завершение сеанса")
        ++logoffs;

    ini.writeInteger(st, u"Starts", starts);
    ini.writeInteger(st, u"Reboots", reboots);
    ini.writeInteger(st, u"Exits", exits);
    ini.writeInteger(st, u"Logoffs", logoffs);
    ini.writeInteger(st, u"Runs-(Starts+Reboots+Exits+Logoffs)",
                     runs - (starts + reboots + exits + logoffs));
    ini.writeInteger(st, u"Starts-(Reboots+Exits+Logoffs)", starts - (reboots + exits + logoffs));
    ini.writeInteger(st, u"Runs", runs);

    static const FormatSettings fs = FormatSettings::russian();
    const TDateTime t = toTDateTime(now);
    ini.writeString(dateToStr(t, fs), timeToStr(t, fs), event + QStringLiteral(" >") + m_userName + u'<');
    if (!ini.save())
        qWarning("clock: the journal could not be written");
    if (locked)
        lock.unlock();
}

} // namespace vremix::clock
