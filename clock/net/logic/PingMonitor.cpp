/*
 * Runs the ping cycles. A cycle rereads the host list, pings the hosts one at a time through the
 * echo service and, after the last one, writes the results file and reports. Echo signals are
 * taken for the host at m_current, and stop() sets it to -1 so that late ones are ignored. Only a
 * change of a host's result or of the station state adds a line to the report.
 */
#include "clock/net/logic/PingMonitor.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"
#include "common/FileRead.h"
#include "common/platform/OnlineState.h"

#include <QPointer>
#include <QSaveFile>

namespace vremix::net {

namespace {

const QString kOffline = QStringLiteral("OFFLINE!");
const QString kError = QStringLiteral("ERROR!");
constexpr qint64 kMaxListBytes = 1 << 20;

QString counts(const EchoStatistics &stats)
{
    return QStringLiteral(" (%1/%2)").arg(stats.sent).arg(stats.received);
}

} // namespace

PingMonitor::PingMonitor(const clock::ClockContext &ctx, PingReportEffects &effects,
                         QObject *parent)
    : QObject(parent), m_ctx(ctx), m_echo(*ctx.platform.echo), m_effects(effects)
{
    clock::setUpTimer(m_timer, clock::TimerId::Ping);
    connect(&m_timer, &QTimer::timeout, this, &PingMonitor::startCycle);
    connect(&m_echo, &EchoService::echoFinished, this, &PingMonitor::echoFinished);
    connect(&m_echo, &EchoService::completed, this, &PingMonitor::completed);
    connect(&m_echo, &EchoService::failed, this, &PingMonitor::failed);
    connect(&m_ctx.store, &clock::SettingsStore::changed, this, &PingMonitor::followSettings);
    m_ctx.menu.bind(QStringLiteral("pingNow"), [this] { startCycle(); });
    // Applies the settings as they are now; later changes come through the store's signal.
    followSettings();
}

QString PingMonitor::listPath(const clock::ClockContext &ctx)
{
    return ctx.profile.userFile(u" pinglist.txt");
}

QString PingMonitor::resultsPath(const clock::ClockContext &ctx)
{
    return ctx.profile.userFile(u" pingrez.txt");
}

void PingMonitor::followSettings()
{
    const clock::PingSettings &ping = m_ctx.store.get().ping;
    // An interval of 0 keeps the monitor switched on, but its timer never
    // fires.
    if (ping.on && ping.intervalMs > 0) {
        if (m_timer.interval() != ping.intervalMs)
            m_timer.setInterval(ping.intervalMs);
        if (!m_timer.isActive())
            m_timer.start();
    } else if (m_timer.isActive()) {
        m_timer.stop();
        // Switched off: the cycle under way goes too.
        if (!ping.on)
            stop();
    }
}

bool PingMonitor::isOnline() const
{
    return !m_ctx.platform.online || m_ctx.platform.online->isOnline();
}

QString PingMonitor::timeStamp() const
{
    return formatDateTime(u"ddddd tt", m_ctx.now(), m_ctx.display);
}

void PingMonitor::readList()
{
    const FileRead read = readRegularFile(listPath(m_ctx), kMaxListBytes);
    if (read.status != FileRead::Status::Ok)
        return; // the table of the cycle before stays
    m_listRead = true;
    m_hosts = parsePingList(read.bytes);
    // The saved results only grow and go by position, so a host takes the result of whatever host
    // stood at its place in the previous list.
    while (m_slotResults.size() < m_hosts.size())
        m_slotResults.append(QString());
    for (qsizetype i = 0; i < m_hosts.size(); ++i)
        m_hosts[i].result = m_slotResults[i];
}

void PingMonitor::startCycle()
{
    // Only the first cycle after going offline reports. The station then reads OFFLINE, so later
    // offline cycles return at once.
    if (!isOnline()) {
        stop();
        if (m_station == QLatin1String("ONLINE")) {
            m_timeStamp = timeStamp();
            m_station = QStringLiteral("OFFLINE");
            m_report = m_timeStamp + u'\n' + QStringLiteral(" Station OFFLINE!");
            m_changed = true;
            reportStep();
        }
        return;
    }
    readList();
    m_timeStamp = timeStamp();
    m_report = m_timeStamp + u'\n';
    m_changed = false;
    if (m_station == QLatin1String("OFFLINE")) {
        m_report += QStringLiteral("Station ONLINE! \n");
        m_station = QStringLiteral("ONLINE");
        m_changed = true;
    }
    // Any ping still running is dropped before the new cycle's first host, and the previous
    // cycle's report box is closed.
    stop();
    m_effects.closeReportBox();
    // With no hosts, the cycle goes straight to the report step, which still writes the file and
    // emits cycleEnded.
    if (m_hosts.isEmpty())
        reportStep();
    else
        pingHost(0);
}

void PingMonitor::stop()
{
    m_echo.stop();
    m_current = -1;
}

void PingMonitor::pingHost(int index)
{
    m_current = index;
    // Cleared so that a host whose echo gives no statistics does not take the previous host's
    // round trip.
    m_roundTrip.clear();
    m_echo.ping(m_hosts[index].address, 5);
}

void PingMonitor::echoFinished(const EchoStatistics &stats)
{
    if (m_current < 0)
        return;
    m_roundTrip =
        QStringLiteral("(%1/%2/%3)").arg(stats.minimum).arg(stats.maximum).arg(stats.average);
}

void PingMonitor::append(const PingHost &host, const QString &what)
{
    m_report +=
        host.name + QStringLiteral(" - ") + host.address + QStringLiteral(" - ") + what + u'\n';
    m_changed = true;
}

void PingMonitor::completed(bool anyReply, const EchoStatistics &stats)
{
    if (m_current < 0)
        return;
    PingHost &host = m_hosts[m_current];
    if (anyReply) {
        // A host that answers again after ERROR or OFFLINE is reported with its counts. One
        // already answering only updates its result, so a host's first answer adds no line.
        if (host.result == kError || host.result == kOffline) {
            append(host, m_roundTrip + counts(stats));
            host.result = m_roundTrip;
        } else {
            host.result = m_roundTrip + counts(stats);
        }
    } else if (host.result != kOffline) {
        append(host, kOffline);
        host.result = kOffline;
    }
    hostDone();
}

void PingMonitor::failed()
{
    if (m_current < 0)
        return;
    PingHost &host = m_hosts[m_current];
    if (host.result != kError) {
        append(host, kError);
        host.result = kError;
    }
    hostDone();
}

void PingMonitor::hostDone()
{
    // Kept by list position, so the next re-read of the list finds it.
    m_slotResults[m_current] = m_hosts[m_current].result;
    const int next = m_current + 1;
    if (next < m_hosts.size()) {
        pingHost(next);
        return;
    }
    m_current = -1;
    reportStep();
}

void PingMonitor::reportStep()
{
    // The results file is written only when online. QSaveFile replaces it only if every byte was
    // written.
    if (isOnline()) {
        const QString path = resultsPath(m_ctx);
        QSaveFile file(path);
        const QByteArray bytes = pingResultsFileBytes(m_timeStamp, m_hosts);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            m_effects.resultsNotWritten(path);
    }
    // Copied before the signal, so a slot that starts a new cycle cannot change what this step
    // announces.
    const QString report = m_report;
    const bool changed = m_changed;
    emit cycleEnded(report, changed);
    const clock::PingSettings &ping = m_ctx.store.get().ping;
    if (!ping.announce || !changed)
        return;
    if (!ping.announceMail) {
        m_effects.announceReport(report);
        return;
    }
    // Shown even when the mail failed (the effects said why) or a newer cycle
    // began meanwhile: nothing would report these changes again.
    m_effects.mailReport(ping.mail, report, [self = QPointer(this), report](bool) {
        if (self)
            self->m_effects.announceReport(report);
    });
}

} // namespace vremix::net
