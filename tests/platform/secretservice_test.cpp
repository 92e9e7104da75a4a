/*
 * Checks that UserKeyProtection keeps its key in the secret service when a GNOME keyring answers
 * on the session bus, and makes no key file. The test starts its own dbus-daemon and reads the
 * address it prints. It then starts gnome-keyring-daemon on that bus, with home, data and runtime
 * directories inside a temporary directory and the unlock password given on standard input. When
 * org.freedesktop.secrets is registered, the process's session bus address is pointed at the
 * private bus. One protection object seals a value, and a second one made on the same key file
 * path must open it with the key found in the keyring. The connection and both daemons are then
 * stopped.
 */
#include "common/platform/linux/keys/UserKeyProtection.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vremix;

// A private session bus with an unlocked GNOME keyring on it: the key of the
// password form goes there, and no key file is made.
TEST(SecretService, TheKeyLivesInTheKeyringWhenOneAnswers)
{
    for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            VREMIX_SKIP_WITHOUT_TOOL(std::string(tool) + " is not installed");
    }
    QTemporaryDir tmp;
    const QString runtime = tmp.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess bus;
    vremix::test::endsWithTest(bus);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    // With --print-address=1 the daemon writes its address as a line on standard output, so the
    // first line read is the bus address.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("DISPLAY"));
    QProcess keyring;
    keyring.setProcessEnvironment(env);
    vremix::test::endsWithTest(keyring);
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                   QStringLiteral("--components=secrets")});
    ASSERT_TRUE(keyring.waitForStarted(5000));
    // --unlock reads the password from standard input; closing the channel ends it.
    keyring.write("test-password");
    keyring.closeWriteChannel();

    QDBusConnection connection =
        QDBusConnection::connectToBus(address, QStringLiteral("secret-service-test"));
    ASSERT_TRUE(connection.isConnected());
    // Waits up to 10 s for the keyring to take the secret service's name on the private bus.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return connection.interface()
                ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                .value();
        },
        10000));

    // UserKeyProtection gets no connection, only a path, so it finds the private bus through this
    // variable.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    const QString keyFile = tmp.filePath(QStringLiteral("config/Vremix/protection.key"));
    // Starts prepareKey and spins the event loop until its callback runs; returns false if that
    // takes more than 10 s.
    const auto prepared = [](DataProtection &protection, DataProtection::KeyNeed need) {
        QObject context;
        bool done = false;
        protection.prepareKey(need, &context, [&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 10000);
    };
    {
        UserKeyProtection protection(keyFile);
        ASSERT_TRUE(prepared(protection, DataProtection::KeyNeed::Seal));
        const std::optional<QByteArray> sealed = protection.protect("пароль");
        ASSERT_TRUE(sealed.has_value()) << protection.problem().toStdString();
        EXPECT_EQ(protection.keySource(), QStringLiteral("secret-service"));
        // The key went to the keyring, so nothing was written at the key file path.
        EXPECT_FALSE(QFile::exists(keyFile));

        // The next start finds the same key there.
        UserKeyProtection later(keyFile);
        // A fresh object shares nothing in memory with the first, so opening the value proves the
        // key was read back from the keyring.
        ASSERT_TRUE(prepared(later, DataProtection::KeyNeed::Open));
        EXPECT_EQ(later.unprotect(*sealed), QByteArray("пароль")) << later.problem().toStdString();
        EXPECT_EQ(later.keySource(), QStringLiteral("secret-service"));
    }
    // The named connection is dropped before the daemons it talks to are stopped.
    QDBusConnection::disconnectFromBus(QStringLiteral("secret-service-test"));
    keyring.terminate();
    keyring.waitForFinished(5000);
    bus.terminate();
    bus.waitForFinished(5000);
}
