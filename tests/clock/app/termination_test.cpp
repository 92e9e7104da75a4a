// The real clock program ended by a signal, as a log-off or `kill` ends it:
// the settings are saved and the end is journaled before it goes.
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace vremix;

namespace {

// The clock from a program folder of its own, so its files land there.
class RunningClock
{
public:
    explicit RunningClock(const QTemporaryDir &dir)
    {
        QFile::copy(QStringLiteral(CLOCK_PROGRAM), dir.filePath(QStringLiteral("clock")));
        m_process.setProgram(dir.filePath(QStringLiteral("clock")));
        m_process.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start();
    }
    ~RunningClock()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

QString userName()
{
    // The clock names its files after the user it runs as.
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    id.waitForFinished();
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed().left(19);
}

QStringList journalEvents(const QString &path)
{
    const IniFile ini(path);
    QStringList out;
    for (const QString &day : ini.sections()) {
        if (day == u"Statistics")
            continue;
        for (const QString &key : ini.keys(day))
            out << ini.readString(day, key, {}).section(QStringLiteral(" >"), 0, 0);
    }
    return out;
}

} // namespace

TEST(Termination, SigtermAndSighupSaveAndJournal)
{
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        QTemporaryDir dir;
        const QString settings = dir.filePath(userName() + QStringLiteral(" Vremix.ini"));
        const QString journal = dir.filePath(QStringLiteral("ClockLog.ini"));
        test::writeAll(settings,
                       toCp1251(QStringLiteral(
                           "[Настройки]\r\nЖурнал=1\r\nПрощаться=1\r\nАвтопозиция=0\r\n")));
        RunningClock clock(dir);
        ASSERT_TRUE(clock.process().waitForStarted());
        // Running once the start is journaled.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return journalEvents(journal).contains(QStringLiteral("Старт")); }, 10000));
        // The journal keeps one entry a second: the end comes in the next one.
        QTest::qWait(1100);
        ::kill(pid_t(clock.process().processId()), sig);
        ASSERT_TRUE(clock.process().waitForFinished(10000));
        EXPECT_EQ(clock.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(journalEvents(journal),
                  (QStringList{QStringLiteral("Старт"), QStringLiteral("Выключение компьютера")}));
        const IniFile ini(journal);
        EXPECT_EQ(ini.readInteger(u"Statistics", u"Exits", 0), 1);
        // The whole settings file was written, not only the few keys given.
        EXPECT_EQ(IniFile(settings).readString(u"Настройки", u"Шкура", {}),
                  QStringLiteral("Pulsar"));
    }
}
