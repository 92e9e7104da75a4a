#pragma once

#include <QDateTime>
#include <QString>

namespace vremix::clock {

// The event journal "ClockLog.ini", shared by every user of the data folder:
// one section per day, one key per event time, and running counters.
class Journal
{
public:
    Journal(QString path, QString userName);

    static QString fileName() { return QStringLiteral("ClockLog.ini"); }
    static QString statisticsSection() { return QStringLiteral("Statistics"); }

    // Counts the event and writes its entry. The counters are a read-modify-
    // write shared with other running clocks, so it happens under a lock file.
    void write(const QString &event, const QDateTime &now) const;

private:
    QString m_path;
    QString m_userName;
};

} // namespace vremix::clock
