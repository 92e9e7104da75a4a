// The real razezez program, run as the clock runs it: from a program folder
// of its own, where its files then lie, on the offscreen platform.
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/Profile.h"
#include "common/platform/linux/XdgDesktop.h"
#include "tests/support/NoteSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

using namespace vremix;

namespace {

class NoteProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QFile::copy(QStringLiteral(RAZEZEZ_PROGRAM), program())); }
    QString program() const { return dir.filePath(QStringLiteral("razezez")); }
    // The note names its files after the user it runs as.
    QString file(const QString &literal) const { return dir.filePath(user + literal); }

    // Starts a note; the environment (TMPDIR included) is the test's. A note
    // still running at the end is killed with its QProcess.
    QProcess *run(const QStringList &arguments)
    {
        QProcess *p = processes.emplace_back(std::make_unique<QProcess>()).get();
        p->setProgram(program());
        p->setArguments(arguments);
        p->setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start();
        return p;
    }

    QTemporaryDir dir;
    test::PrivateSocketFolder sockets;
    const QString user = Profile::systemUserName();
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace

TEST_F(NoteProcessTest, SigtermSavesTheNote)
{
    // Written with bare LF: after the save the file has the note's CR LF.
    test::writeAll(file(QStringLiteral(" razezez4.txt")), toCp1251(u"один\nдва"));
    QProcess *note = run({QStringLiteral("4")});
    ASSERT_TRUE(note->waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::noteAnswers(4, user); }, 10000));
    ::kill(pid_t(note->processId()), SIGTERM);
    ASSERT_TRUE(note->waitForFinished(10000));
    EXPECT_EQ(note->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(note->exitCode(), 0);
    EXPECT_EQ(test::readAll(file(QStringLiteral(" razezez4.txt"))), toCp1251(u"один\r\nдва\r\n"));
    EXPECT_EQ(fromCp1251(test::readAll(file(QStringLiteral(" razezez.ini")))),
              QStringLiteral("[4]\r\nСверху=100\r\nСлева=50\r\nШирина=320\r\nДлина=250\r\n"
                             "Тема=MacOS (internal)\r\n"));
    // Its channel went with it.
    EXPECT_FALSE(test::noteAnswers(4, user));
    EXPECT_TRUE(sockets.entries().isEmpty());
}

TEST_F(NoteProcessTest, ASecondNoteWithTheSameNumberJustExits)
{
    QProcess *first = run({QStringLiteral("2")});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::noteAnswers(2, user); }, 10000));

    QProcess *second = run({QStringLiteral("2")});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // The clock's way of closing it still reaches the first.
    XdgDesktop clock(dir.filePath(QStringLiteral("config")), dir.path(), user);
    ASSERT_TRUE(clock.closeNote(2));
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(test::readAll(file(QStringLiteral(" razezez2.txt"))), toCp1251(u"Введите текст\r\n"));
}
