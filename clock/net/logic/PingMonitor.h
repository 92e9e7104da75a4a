#pragma once

#include "clock/core/logic/ClockSettings.h"
#include "clock/net/logic/PingList.h"
#include "common/platform/Echo.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::net {

// What the end of a cycle asks of the program when something changed.
class PingReportEffects
{
public:
    virtual ~PingReportEffects() = default;
    // Closes the report box of an earlier cycle if it is still open.
    virtual void closeReportBox() = 0;
    // Sends the report to `recipients` (subject "Ping"); `done(true)` once it
    // went out. A failure is shown by the effects and gives `done(false)`;
    // the report is announced either way.
    virtual void mailReport(const QString &recipients, const QString &report,
                            std::function<void(bool sent)> done) = 0;
    // Three "DING.WAV", then the box "Ping" with the report.
    virtual void announceReport(const QString &report) = 0;
    // pingrez.txt could not be written.
    virtual void resultsNotWritten(const QString &path) = 0;
};

// Timer 10 and "Пингануть сейчас": pings the hosts of pinglist.txt one after
// another, keeps each host's last result, rewrites pingrez.txt and reports
// what changed since the cycle before: hosts falling silent, failing or
// answering again, and the computer itself going offline or coming back.
class PingMonitor : public QObject
{
    Q_OBJECT
public:
    // Pings through the context's echo service, which must be there.
    PingMonitor(const clock::ClockContext &ctx, PingReportEffects &effects,
                QObject *parent = nullptr);

    void startCycle();
    // Drops the ping under way: the program ends or the timer was turned off.
    void stop();

    const QList<PingHost> &hosts() const { return m_hosts; }
    // Whether pinglist.txt was there at the start of some cycle.
    bool listRead() const { return m_listRead; }
    // "ONLINE" or "OFFLINE".
    const QString &stationState() const { return m_station; }
    bool isPinging() const { return m_current >= 0; }
    QTimer &timer() { return m_timer; }

    static QString listPath(const clock::ClockContext &ctx);
    static QString resultsPath(const clock::ClockContext &ctx);

signals:
    // The report step ran; `report` is what was (or would have been) shown.
    void cycleEnded(const QString &report, bool changed);

private:
    void followSettings();
    void readList();
    void pingHost(int index);
    void hostDone();
    void echoFinished(const EchoStatistics &stats);
    void completed(bool anyReply, const EchoStatistics &stats);
    void failed();
    void append(const PingHost &host, const QString &what);
    void reportStep();
    QString timeStamp() const;
    bool isOnline() const;

    const clock::ClockContext &m_ctx;
    EchoService &m_echo;
    PingReportEffects &m_effects;
    QTimer m_timer; // timer 10

    QList<PingHost> m_hosts;
    QStringList m_slotResults; // results stay with their list position across re-reads
    bool m_listRead = false;
    QString m_station = QStringLiteral("ONLINE");
    QString m_report;
    QString m_timeStamp;
    bool m_changed = false;
    QString m_roundTrip;
    int m_current = -1; // index of the host being pinged, -1 when none
};

} // namespace vremix::net
