/*
 * Sets the system clock from a network time server, started from two menu items. synchronise()
 * takes the protocol record in use (server list, current host, port), greys the items and sends
 * the request through the SNTP client when that record is m_ntp, otherwise through the TIME
 * client. Their finished signals lead to report() or reportNtp(), which show a connect error or
 * hand a local time to setClock(). The platform clock service's callback then ends in reportSet().
 * Every outcome re-enables the items and emits finished().
 */
#include "clock/net/logic/TimeSync.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/Prompts.h"
#include "common/platform/SystemClock.h"

#include <QRandomGenerator>

namespace vremix::net {

namespace {

const QString kSync = QStringLiteral("sync");
const QString kSyncChoose = QStringLiteral("syncChoose");

} // namespace

TimeSync::TimeSync(const clock::ClockContext &ctx, QStringList servers, QStringList ntpServers,
                   QObject *parent)
    : QObject(parent),
      m_ctx(ctx), m_time{servers, servers.value(0), TimeClient::kPort}, m_ntp{ntpServers,
                                                                              ntpServers.value(0),
                                                                              SntpClient::kPort}
{
    connect(&m_client, &TimeClient::finished, this, &TimeSync::report);
    connect(&m_sntp, &SntpClient::finished, this, &TimeSync::reportNtp);
    // The same names are used in setItemsEnabled() to grey the items.
    m_ctx.menu.bind(kSync, [this] { syncWithRandomServer(); });
    m_ctx.menu.bind(kSyncChoose, [this] { syncWithChosenServer(); });
}

QStringList TimeSync::builtInServers()
{
    // Public servers of NIST that still answer the TIME protocol on port 37:
    // time-a-g, time-b-g, time-a-wwv, time-a-b and utcnist.colorado.edu.
    return {
        QStringLiteral("129.6.15.28"),  QStringLiteral("129.6.15.28"),
        QStringLiteral("129.6.15.29"),  QStringLiteral("132.163.97.1"),
        QStringLiteral("132.163.96.1"), QStringLiteral("128.138.140.44"),
    };
}

QStringList TimeSync::builtInNtpServers()
{
    return {
        QStringLiteral("0.ru.pool.ntp.org"), QStringLiteral("1.ru.pool.ntp.org"),
        QStringLiteral("2.ru.pool.ntp.org"), QStringLiteral("3.ru.pool.ntp.org"),
        QStringLiteral("0.pool.ntp.org"),    QStringLiteral("1.pool.ntp.org"),
    };
}

bool TimeSync::usesNtp() const
{
    return m_ctx.store.get().advanced.ntp;
}

QString TimeSync::ntpSuccessText(qint64 offsetMs)
{
    // QString::number carries the minus sign itself: 250 gives "+250 мс", -30 gives "-30 мс", 0
    // gives "0 мс".
    return QStringLiteral("Синхронизация времени произведена.\nПоправка часов: %1%2 мс.")
        .arg(offsetMs > 0 ? QStringLiteral("+") : QString())
        .arg(offsetMs);
}

QString TimeSync::boxTitle()
{
    // The first letter is a Latin C.
    return QStringLiteral("C") + QStringLiteral("инхронизация времени");
}

QString TimeSync::choicePrompt(const QStringList &servers)
{
    QString prompt = QStringLiteral("Введедите номер сервера или новый URL или IP");
    // Only entries 1 to 5 are listed, and a list shorter than that shows empty names.
    for (int n = 1; n <= 5; ++n)
        prompt +=
            QStringLiteral(" \n ") + QString::number(n) + QStringLiteral(" - ") + servers.value(n);
    return prompt;
}

QString TimeSync::hostForAnswer(const QString &answer, const QStringList &servers,
                                const QString &current)
{
    const QString text = answer.trimmed();
    bool isNumber = false;
    // Base 10 and trimmed: "3" gives servers[3], "0" gives the first server, an out-of-range
    // number keeps `current`, and anything else, including an empty answer, is returned as the
    // host.
    const qlonglong n = text.toLongLong(&isNumber, 10);
    if (!isNumber)
        return text;
    if (n >= 0 && n < servers.size())
        return servers[int(n)];
    return current;
}

void TimeSync::syncWithRandomServer()
{
    const QStringList &list = servers();
    // A fresh generator seeded from the context's time picks a list index below the list's size.
    QRandomGenerator random(quint32(m_ctx.now().toMSecsSinceEpoch()));
    synchronise(list.value(int(random.bounded(quint32(list.size())))));
}

void TimeSync::syncWithChosenServer()
{
    // Checked before the prompt, so no box opens while a request runs.
    if (isBusy())
        return;
    const QString answer = m_ctx.prompts.inputBox(QStringLiteral("Выбор сервера"),
                                                  choicePrompt(servers()), QStringLiteral("1"));
    synchronise(hostForAnswer(answer, servers(), host()));
}

void TimeSync::synchronise(const QString &host)
{
    if (isBusy())
        return;
    Protocol &p = protocol();
    // The chosen host is kept in the protocol record before the request starts.
    p.host = host;
    // Greyed before the request, so the items stay disabled until a report re-enables them.
    setItemsEnabled(false);
    if (&p == &m_ntp)
        m_sntp.request(host, p.port);
    else
        m_client.request(host, p.port);
}

void TimeSync::report(const TimeClient::Result &result)
{
    if (!result.connectError.isEmpty()) {
        reportConnectError(result.connectError);
        return;
    }
    // A connection was made, but no time came over it.
    if (!result.utc) {
        reportSet(false);
        return;
    }
    // Converted to local time because setLocalTime() takes a local time; an empty success text
    // makes reportSet() show its default.
    setClock(result.utc->toLocalTime(), {});
}

void TimeSync::reportNtp(const SntpClient::Result &result)
{
    if (!result.connectError.isEmpty()) {
        reportConnectError(result.connectError);
        return;
    }
    if (!result.offsetMs) {
        reportSet(false, {}, result.failure);
        return;
    }
    // The system moves its clock by the difference to its own time, so the
    // offset is what reaches it.
    const QDateTime target =
        QDateTime::fromMSecsSinceEpoch(result.answeredAtMs + *result.offsetMs).toLocalTime();
    setClock(target, ntpSuccessText(*result.offsetMs));
}

void TimeSync::reportConnectError(const QString &text)
{
    setItemsEnabled(true);
    m_ctx.prompts.message(clock::applicationTitle(), text, MessageIcon::Error);
    emit finished();
}

void TimeSync::setClock(const QDateTime &localTime, const QString &success)
{
    // Setting the clock may wait for the user's password: the items stay grey
    // and the report waits for the answer, while the clock goes on ticking.
    SystemClockService *systemClock = m_ctx.platform.systemClock;
    // Without a platform clock service, an error is reported at once.
    if (!systemClock) {
        reportSet(false);
        return;
    }
    // m_setting marks the wait for the callback; `success` is captured by value for the later
    // report.
    m_setting = true;
    systemClock->setLocalTime(localTime, this, [this, success](bool ok) {
        m_setting = false;
        reportSet(ok, success);
    });
}

void TimeSync::reportSet(bool ok, const QString &success, const QString &failure)
{
    setItemsEnabled(true);
    const QString done = QStringLiteral("Синхронизация времени произведена.");
    const QString error = QStringLiteral("Ошибка синхронизации времени.");
    if (ok)
        m_ctx.prompts.message(boxTitle(), success.isEmpty() ? done : success,
                              MessageIcon::Information, true);
    else
        m_ctx.prompts.message(boxTitle(), failure.isEmpty() ? error : error + u'\n' + failure,
                              MessageIcon::Error, true);
    emit finished();
}

void TimeSync::setItemsEnabled(bool on)
{
    const QString busy = QStringLiteral("Идёт синхронизация времени");
    // Both items get the same busy text while greyed.
    m_ctx.menu.setEnabled(kSync, on, busy);
    m_ctx.menu.setEnabled(kSyncChoose, on, busy);
}

} // namespace vremix::net
