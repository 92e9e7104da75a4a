// The key of the password form against a desktop keyring in the states real
// desktops are in, over two runs of a program: the stand-in Secret Service on
// a private session bus records every call.
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace vremix;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kWatch = QStringLiteral("keyring-test-watch");

class KeyringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both come with the packages ./dev installs (dbus-daemon, python3-dbus).
        ASSERT_TRUE(QFile::exists(kPython));
        ASSERT_FALSE(bus.address().isEmpty()) << "the private bus did not start";
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("DISPLAY"));
    }
    void TearDown() override
    {
        stopKeyring();
        QDBusConnection::disconnectFromBus(kWatch);
    }
    bool keyringRegistered()
    {
        return QDBusConnection::connectToBus(bus.address(), kWatch)
            .interface()
            ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
            .value();
    }

    // Starts the stand-in in `mode` and waits until it owns its name.
    void startKeyring(const QString &mode, bool hideLocked = false)
    {
        stopKeyring();
        QFile::remove(log());
        keyring.setProcessEnvironment(env);
        keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral(FAKE_SECRET_SERVICE),
                         QStringLiteral("--mode"),
                         mode,
                         QStringLiteral("--state"),
                         dir.filePath(QStringLiteral("state.json")),
                         QStringLiteral("--log"),
                         log()};
        if (hideLocked)
            args.append(QStringLiteral("--hide-locked"));
        vremix::test::endsWithTest(keyring);
        keyring.start(kPython, args);
        ASSERT_TRUE(keyring.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyringRegistered(); }, 10000));
    }
    void stopKeyring()
    {
        if (keyring.state() == QProcess::NotRunning)
            return;
        keyring.terminate();
        keyring.waitForFinished(5000);
        // The name is released before the next start takes it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keyringRegistered(); }, 5000));
    }
    QString log() const { return dir.filePath(QStringLiteral("calls.log")); }
    QStringList calls() const
    {
        return QString::fromUtf8(test::readAll(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    QString program() const { return dir.filePath(QStringLiteral("program")); }
    QString mailFile() const { return program() + QStringLiteral("/ivan mail.ini"); }
    QString keyFile() const { return program() + QStringLiteral("/config/Vremix/protection.key"); }
    QString storedPassword() const { return IniFile(mailFile()).readString(u"0", u"Пароль", {}); }

    // One run of the program; its printed lines.
    QStringList run(const QStringList &args)
    {
        QDir().mkpath(program());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KEYRING_USER), QStringList{program()} + args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return {QStringLiteral("problem=did not end")};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    test::PrivateBus bus{dir.path(), "session"};
    QProcessEnvironment env;
    QProcess keyring;
};

} // namespace

TEST_F(KeyringTest, TheFirstRunsKeyComesBackOrTheProblemIsToldAndNothingIsRewritten)
{
    struct Case
    {
        QString secondRun; // the stand-in's mode, or empty: no Secret Service
        bool hideLocked;   // a locked keyring finds nothing, as gnome-keyring does
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("unlocked"), false, true},
        {QStringLiteral("locked-accept"), false, true},
        {QStringLiteral("locked-cancel"), false, false},
        {QStringLiteral("locked-accept"), true, true},
        {QStringLiteral("locked-cancel"), true, false},
        {QString(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.secondRun.isEmpty() ? QStringLiteral("service gone") : c.secondRun).toStdString() +
            (c.hideLocked ? " hiding" : ""));
        QDir(program()).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("state.json")));

        // First run: the password typed, sealed under a key the keyring keeps.
        startKeyring(QStringLiteral("unlocked"));
        ASSERT_EQ(run({QStringLiteral("seal"), QStringLiteral("s3cret-pw")}),
                  QStringList{QStringLiteral("saved")});
        const QString sealed = storedPassword();
        ASSERT_TRUE(CredentialCodec::isPasswordForm(sealed)) << sealed.toStdString();
        EXPECT_FALSE(QFile::exists(keyFile()));
        const QByteArray state = test::readAll(dir.filePath(QStringLiteral("state.json")));

        // Second run, the keyring in another state, then the close's save.
        QFile::remove(log());
        if (c.secondRun.isEmpty())
            stopKeyring();
        else
            startKeyring(c.secondRun, c.hideLocked);
        const QStringList out = run({QStringLiteral("open")});
        if (c.opens) {
            EXPECT_EQ(out,
                      (QStringList{QStringLiteral("password=s3cret-pw"), QStringLiteral("saved")}));
        } else {
            ASSERT_EQ(out.size(), 3) << out.join(u'\n').toStdString();
            EXPECT_EQ(out[0], QStringLiteral("password="));
            EXPECT_TRUE(out[1].startsWith(QStringLiteral("problem=Поле «Пароль» ящика «Первый» "
                                                         "сейчас не удаётся расшифровать")))
                << out[1].toStdString();
            EXPECT_EQ(out[2], QStringLiteral("saved"));
        }
        // A password typed while the keyring stays locked is not sealed under
        // a new key: it is refused, and said why.
        if (!c.opens && !c.secondRun.isEmpty()) {
            const QStringList typed = run({QStringLiteral("seal"), QStringLiteral("new-pw")});
            ASSERT_EQ(typed.size(), 1);
            EXPECT_TRUE(typed[0].contains(QStringLiteral("связка ключей заблокирована")))
                << typed[0].toStdString();
        }
        // Never a new key, never a rewritten password.
        EXPECT_EQ(storedPassword(), sealed);
        EXPECT_FALSE(QFile::exists(keyFile()));
        EXPECT_EQ(test::readAll(dir.filePath(QStringLiteral("state.json"))), state);
        for (const QString &call : calls()) {
            EXPECT_FALSE(call.startsWith(QStringLiteral("CreateItem")) ||
                         call.startsWith(QStringLiteral("CreateCollection")))
                << call.toStdString();
        }

        // And once the keyring answers again, the first run's key opens it.
        if (!c.opens) {
            startKeyring(QStringLiteral("unlocked"));
            EXPECT_EQ(run({QStringLiteral("open")}),
                      (QStringList{QStringLiteral("password=s3cret-pw"), QStringLiteral("saved")}));
        }
    }
}

TEST_F(KeyringTest, WithoutAnyKeyringTheKeyFileStandsIn)
{
    ASSERT_EQ(run({QStringLiteral("seal"), QStringLiteral("pw")}),
              QStringList{QStringLiteral("saved")});
    EXPECT_TRUE(QFile::exists(keyFile()));
    EXPECT_EQ(run({QStringLiteral("open")}),
              (QStringList{QStringLiteral("password=pw"), QStringLiteral("saved")}));
}

TEST_F(KeyringTest, AKeyringWithoutADefaultCollectionIsNotAskedToMakeOneForAFreshUser)
{
    // A fresh user's clock, started and ended by the session's SIGTERM.
    startKeyring(QStringLiteral("no-collection"));
    QDir().mkpath(program());
    const QString clock = program() + QStringLiteral("/clock");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CLOCK_PROGRAM), clock));
    QProcess p;
    QProcessEnvironment clockEnv = env;
    clockEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(clockEnv);
    p.setWorkingDirectory(program());
    p.start(clock, {});
    ASSERT_TRUE(p.waitForStarted());
    // Give the start its time: settings, mail.ini, the strip.
    QTest::qWait(1500);
    ASSERT_EQ(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGTERM);
    // The close ends by itself: nobody answers prompts here.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    QStringList mailFiles = QDir(program()).entryList({QStringLiteral("* mail.ini")}, QDir::Files);
    ASSERT_EQ(mailFiles.size(), 1);
    EXPECT_EQ(IniFile(program() + u'/' + mailFiles[0]).readString(u"2", u"Пароль", {}),
              QStringLiteral("7nLNv"));
    // No prompt asked for, no keyring made, no key looked for.
    for (const QString &call : calls()) {
        for (const char *never :
             {"Prompt", "CreateCollection", "CreateItem", "Unlock", "SearchItems"})
            EXPECT_FALSE(call.startsWith(QLatin1String(never))) << call.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("config/Vremix/protection.key"))));
}
