#pragma once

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
// The wait runs in the event loop; the two items are greyed meanwhile.
class TimeSync : public QObject
{
    Q_OBJECT
public:
    // `servers`: six entries, 0 and 1 the same; tests give their own.
    explicit TimeSync(const clock::ClockContext &ctx, QStringList servers = builtInServers(),
                      QObject *parent = nullptr);

    // The built-in servers, index 0 to 5; 0 and 1 are the default server.
    static QStringList builtInServers();
    const QStringList &servers() const { return m_servers; }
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
    const QString &host() const { return m_host; }
    // Asking the time server, or waiting for the system to set the clock.
    bool isBusy() const { return m_client.isBusy() || m_setting; }
    TimeClient &client() { return m_client; }
    // The TIME port; tests point it at a server of their own.
    void setPort(quint16 port) { m_port = port; }

signals:
    // After the outcome was reported.
    void finished();

private:
    void report(const TimeClient::Result &result);
    void reportSet(bool ok);
    void setItemsEnabled(bool on);

    const clock::ClockContext &m_ctx;
    QStringList m_servers;
    TimeClient m_client;
    QString m_host;
    quint16 m_port = TimeClient::kPort;
    bool m_setting = false;
};

} // namespace vremix::net
