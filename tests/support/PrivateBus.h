#pragma once

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace vremix::test {

// A D-Bus daemon of the test's own, of the given type ("system" or "session"),
// listening on a socket in `folder`, on which anyone may own and call anything.
// Its address is empty when dbus-daemon is not installed or did not start.
class PrivateBus
{
public:
    PrivateBus(const QString &folder, const char *type)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        const QString socket = folder + QStringLiteral("/%1_bus_socket").arg(QLatin1String(type));
        QFile conf(folder + QStringLiteral("/%1.conf").arg(QLatin1String(type)));
        if (!conf.open(QIODevice::WriteOnly))
            return;
        conf.write(
            QByteArray(
                R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>)") +
            type + R"(</type>
  <listen>unix:path=)" +
            QFile::encodeName(socket) + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)");
        conf.close();
        test::endsWithTest(m_daemon);
        // The daemon prints its address once it accepts connections; the
        // socket file alone appears before that (bind before listen), and a
        // client that connects in between is refused.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + conf.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted())
            return;
        if (QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000) &&
            QFile::exists(socket))
            m_address = QStringLiteral("unix:path=") + socket;
    }
    ~PrivateBus() { stop(); }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    const QString &address() const { return m_address; }
    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
    }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace vremix::test
