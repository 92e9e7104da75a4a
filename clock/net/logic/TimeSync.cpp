#include "clock/net/logic/TimeSync.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "common/Prompts.h"
#include "common/platform/SystemClock.h"

#include <QRandomGenerator>

namespace vremix::net {

namespace {

const QString kSync = QStringLiteral("sync");
const QString kSyncChoose = QStringLiteral("syncChoose");

} // namespace

TimeSync::TimeSync(const clock::ClockContext &ctx, QStringList servers, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_servers(std::move(servers)), m_host(m_servers.value(0))
{
    connect(&m_client, &TimeClient::finished, this, &TimeSync::report);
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

QString TimeSync::boxTitle()
{
    // The first letter is a Latin C.
    return QStringLiteral("C") + QStringLiteral("инхронизация времени");
}

QString TimeSync::choicePrompt(const QStringList &servers)
{
    QString prompt = QStringLiteral("Введедите номер сервера или новый URL или IP");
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
    const qlonglong n = text.toLongLong(&isNumber, 10);
    if (!isNumber)
        return text;
    if (n >= 0 && n < servers.size())
        return servers[int(n)];
    return current;
}

void TimeSync::syncWithRandomServer()
{
    QRandomGenerator random(quint32(m_ctx.now().toMSecsSinceEpoch()));
    synchronise(m_servers.value(int(random.bounded(quint32(m_servers.size())))));
}

void TimeSync::syncWithChosenServer()
{
    if (isBusy())
        return;
    const QString answer = m_ctx.prompts.inputBox(QStringLiteral("Выбор сервера"),
                                                  choicePrompt(m_servers), QStringLiteral("1"));
    synchronise(hostForAnswer(answer, m_servers, m_host));
}

void TimeSync::synchronise(const QString &host)
{
    if (isBusy())
        return;
    m_host = host;
    setItemsEnabled(false);
    m_client.request(host, m_port);
}

void TimeSync::report(const TimeClient::Result &result)
{
    if (!result.connectError.isEmpty()) {
        setItemsEnabled(true);
        m_ctx.prompts.message(clock::applicationTitle(), result.connectError, MessageIcon::Error);
        emit finished();
        return;
    }
    // Setting the clock may wait for the user's password: the items stay grey
    // and the report waits for the answer, while the clock goes on ticking.
    SystemClockService *systemClock = m_ctx.platform.systemClock;
    if (!result.utc || !systemClock) {
        reportSet(false);
        return;
    }
    m_setting = true;
    systemClock->setLocalTime(result.utc->toLocalTime(), this, [this](bool ok) {
        m_setting = false;
        reportSet(ok);
    });
}

void TimeSync::reportSet(bool ok)
{
    setItemsEnabled(true);
    if (ok)
        m_ctx.prompts.message(boxTitle(), QStringLiteral("Синхронизация времени произведена."),
                              MessageIcon::Information, true);
    else
        m_ctx.prompts.message(boxTitle(), QStringLiteral("Ошибка синхронизации времени."),
                              MessageIcon::Error, true);
    emit finished();
}

void TimeSync::setItemsEnabled(bool on)
{
    const QString busy = QStringLiteral("Идёт синхронизация времени");
    m_ctx.menu.setEnabled(kSync, on, busy);
    m_ctx.menu.setEnabled(kSyncChoose, on, busy);
}

} // namespace vremix::net
