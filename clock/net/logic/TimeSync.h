#pragma once

#include "clock/net/logic/SntpClient.h"
#include "clock/net/logic/TimeClient.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::net {

// "Синхронизировать время": sets the computer's clock from a TIME server,
// either one picked at random from the built-in list ("Синхронизировать") or
// one the user chooses ("... с выбором сервера"), and reports the outcome.
// With the option "Синхронизация по NTP" on, the same items ask NTP servers
// (SNTP) of a list of their own instead. The wait runs in the event loop; the
// two items are greyed meanwhile.
class TimeSync : public QObject
{
    Q_OBJECT
public:
    // `servers`: six entries, 0 and 1 the same; tests give their own.
    // `ntpServers`: six entries, 0 the default.
    explicit TimeSync(const clock::ClockContext &ctx, QStringList servers = builtInServers(),
                      QStringList ntpServers = builtInNtpServers(), QObject *parent = nullptr);

    // The built-in servers, index 0 to 5; 0 and 1 are the default server.
    static QStringList builtInServers();
    // The built-in NTP servers, index 0 to 5; 0 is the default.
    static QStringList builtInNtpServers();
    // The list of the protocol in use.
    const QStringList &servers() const { return usesNtp() ? m_ntp.servers : m_time.servers; }
    bool usesNtp() const;
    // The text of the success report for an NTP offset.
    static QString ntpSuccessText(qint64 offsetMs);
    static QString boxTitle();
    // The prompt of the input box "Выбор сервера".
    static QString choicePrompt(const QStringList &servers);
    // The host an answer of that box stands for, given the host used last.
    static QString hostForAnswer(const QString &answer, const QStringList &servers,
                                 const QString &current);

    // "Синхронизировать": a random server of the list.
    void syncWithRandomServer();
    // "... с выбором сервера".
    void syncWithChosenServer();
    void synchronise(const QString &host);

    // The server of the last synchronisation, else the default one.
    const QString &host() const { return usesNtp() ? m_ntp.host : m_time.host; }
    // Asking the time server, or waiting for the system to set the clock.
    bool isBusy() const { return m_client.isBusy() || m_sntp.isBusy() || m_setting; }
    TimeClient &client() { return m_client; }
    SntpClient &sntpClient() { return m_sntp; }
    // The TIME and the NTP port; tests point them at servers of their own.
    void setPort(quint16 port) { m_time.port = port; }
    void setNtpPort(quint16 port) { m_ntp.port = port; }

signals:
    // After the outcome was reported.
    void finished();

private:
    struct Protocol
    {
        QStringList servers;
        QString host;
        quint16 port;
    };

    Protocol &protocol() { return usesNtp() ? m_ntp : m_time; }
    void report(const TimeClient::Result &result);
    void reportNtp(const SntpClient::Result &result);
    void reportConnectError(const QString &text);
    void setClock(const QDateTime &localTime, const QString &success);
    void reportSet(bool ok, const QString &success = {}, const QString &failure = {});
    void setItemsEnabled(bool on);

    const clock::ClockContext &m_ctx;
    Protocol m_time;
    Protocol m_ntp;
    TimeClient m_client;
    SntpClient m_sntp;
    bool m_setting = false;
};

} // namespace vremix::net
