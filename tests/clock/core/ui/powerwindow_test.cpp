// Power actions through the real clock window, with recorded system requests.
#include "tests/support/ClockFixture.h"
#include "common/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;
using Request = PowerService::Request;

namespace {

void fire(QTimer &timer)
{
    // Emits the timer's timeout signal directly and synchronously, so a test steps a timer one
    // tick at a time without waiting.
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

class PowerWindowTest : public test::ClockFixture
{
protected:
    PowerWindowTest()
    {
        now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); // a Monday
        // Two drives with the second one loaded, so the disc check names /dev/sr1 and only that
        // drive.
        discs.all = {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")};
        discs.loaded = {QStringLiteral("/dev/sr1")};
    }
    QString journalText() const
    {
        // Journal entries are keyed by date section and time, which come from the fixed clock; an
        // empty default means nothing was written.
        return IniFile(dir.filePath(QStringLiteral("ClockLog.ini"))).readString(u"14.12.2026", u"10:00:00", {});
    }
    // Runs `command` inside the event loop; the loop's exit code.
    int runLoop(std::function<void()> command)
    {
        // The command runs from a zero-delay single shot so that it executes inside exec(), where
        // the clock can end the loop itself.
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, command);
        start.start(0);
        QTimer stillRunning; // ends the loop of a clock that did not end itself
        stillRunning.setSingleShot(true);
        QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        // After 300 ms the guard exits with 42, so a result of 42 means the clock kept running and
        // any other code came from the clock.
        stillRunning.start(300);
        return QApplication::exec();
    }
    // Settings that turn on the disc check, the journal and the farewell sound.
    const QString withDiscCheck = QStringLiteral("[Настройки]\r\nПроверка_дисков_в_приводе=1\r\n"
                                                 "Журнал=1\r\nПрощаться=1\r\n");
};

} // namespace

TEST_F(PowerWindowTest, RestartAsksAboutDiscsAndNoKeepsEverythingRunning)
{
    auto w = start(withDiscCheck);
    // Answers are taken in order, one for each yes/no question.
    prompts.yesNoAnswers = {false};
    // Answering no leaves the clock running, so only the 300 ms guard ends the loop.
    EXPECT_EQ(runLoop([&] { w->action(QStringLiteral("reboot"))->trigger(); }), 42);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0],
              QStringLiteral("Проверка дисков в CD|У вас в приводе (дах) /dev/sr1  остались диски \n"
                             " Продолжить Перезагрузку ?"));
    EXPECT_EQ(prompts.questionIcons[0], MessageIcon::Warning);
    EXPECT_TRUE(power.requests.isEmpty());
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("rb.wav")}); // farewell came first
    EXPECT_TRUE(QFile::exists(settingsFile()));                           // and the save
}

TEST_F(PowerWindowTest, YesRestartsSavesJournalsAndEnds)
{
    auto w = start(withDiscCheck);
    prompts.yesNoAnswers = {true};
    // Answering yes records one reboot request and the clock ends the loop with 1.
    EXPECT_EQ(runLoop([&] { w->action(QStringLiteral("reboot"))->trigger(); }), 1);
    EXPECT_EQ(power.requests, QList<Request>{Request::Reboot});
    EXPECT_EQ(journalText(), QStringLiteral("Перезагрузка >ivan<"));
}

TEST_F(PowerWindowTest, MenuCommandsMapToTheirRequests)
{
    struct Case
    {
        const char *item;
        Request request;
        const char *journal;
    };
    const Case cases[] = {
        {"shutdown", Request::PowerOff, "Выключение компьютера >ivan<"},
        {"forceShutdown", Request::ForcedPowerOff, "Выключение компьютера >ivan<"},
        {"logoff", Request::LogOff, "Завершение сеанса >ivan<"},
    };
    for (const Case &c : cases) {
        // Each case starts a fresh window and clears the recorded requests, so each sees only its
        // own request.
        power.requests.clear();
        auto w = start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n"));
        EXPECT_EQ(runLoop([&] { w->action(QString::fromLatin1(c.item))->trigger(); }), 1) << c.item;
        EXPECT_EQ(power.requests, QList<Request>{c.request}) << c.item;
        EXPECT_EQ(journalText(), QString::fromUtf8(c.journal)) << c.item;
    }
    // These settings leave the disc check off, so no case asks a question.
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(PowerWindowTest, RefusedRequestShowsItsErrorAndTheClockGoesOn)
{
    // The fake power service refuses the request: an error is shown, the journal keeps only its
    // start entry and the loop runs until the guard.
    power.accept = false;
    auto w = start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n"));
    EXPECT_EQ(runLoop([&] { w->action(QStringLiteral("shutdown"))->trigger(); }), 42);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ошибка завершения работы"));
    EXPECT_EQ(journalText(), QStringLiteral("Старт >ivan<"));
}

TEST_F(PowerWindowTest, ScheduleRunsUnattended)
{
    auto w = start(withDiscCheck + QStringLiteral("[Выключение]\r\nВыключатель=1\r\nВремя=10:00:00\r\n"
                                                  "Действие_время=2\r\nВыключатель_дни=1\r\nДни_недели=12345\r\n"));
    // A tick at 10:00:00 matches the schedule's time, so the scheduled action runs without a menu
    // command.
    EXPECT_EQ(runLoop([&] { w->tick(); }), 1);
    EXPECT_TRUE(prompts.questions.isEmpty()); // no one to answer: the disc question is skipped
    EXPECT_EQ(power.requests, QList<Request>{Request::Reboot});
    EXPECT_TRUE(w->isUnattended());
}

TEST_F(PowerWindowTest, CountdownFiresOnItsLastSecond)
{
    auto w = start(withDiscCheck + QStringLiteral("[Выключение]\r\nДействие_таймер=3\r\n"));
    // Three seconds; two ticks leave one second, which the settings hold as the remaining period.
    w->startCountdown(3);
    EXPECT_TRUE(w->countdownRunning());
    fire(w->timer(TimerId::Countdown));
    fire(w->timer(TimerId::Countdown));
    EXPECT_EQ(w->settings().power.period, 1);
    EXPECT_TRUE(power.requests.isEmpty());
    w->saveSettings(); // the seconds left are what a save writes
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Выключение", u"Период", 0), 1);
    // The third tick reaches zero inside the loop; with Действие_таймер=3 the request is a forced
    // power-off, asked without the disc question.
    EXPECT_EQ(runLoop([&] { fire(w->timer(TimerId::Countdown)); }), 1);
    EXPECT_EQ(power.requests, QList<Request>{Request::ForcedPowerOff});
    EXPECT_FALSE(w->countdownRunning());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(PowerWindowTest, SessionEndCanBeRefusedOverADisc)
{
    auto w = start(withDiscCheck);
    // The first question gets no and the second yes.
    prompts.yesNoAnswers = {false, true};
    // A refusal writes no journal entry and plays no sound.
    EXPECT_FALSE(w->sessionMayEnd());
    EXPECT_TRUE(prompts.questions[0].endsWith(QStringLiteral("\n Продолжить Завершение работы ?")));
    EXPECT_EQ(journalText(), QStringLiteral("Старт >ivan<"));
    EXPECT_TRUE(sound.played.isEmpty());

    // With yes the session may end: the shutdown entry is journalled and gb.wav plays as the
    // farewell.
    EXPECT_TRUE(w->sessionMayEnd());
    EXPECT_EQ(journalText(), QStringLiteral("Выключение компьютера >ivan<"));
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("gb.wav")});
}

TEST_F(PowerWindowTest, SessionManagerIsVetoed)
{
    auto w = start(withDiscCheck);
    // The session manager is looked up as a child of the application; where there is none the test
    // is skipped.
    auto *manager = qApp->findChild<QSessionManager *>();
    if (!manager)
        GTEST_SKIP() << "this platform has no session manager object";
    prompts.yesNoAnswers = {false};
    // Emitting the signal directly shows the window is connected to it and asks the disc question.
    emit qApp->commitDataRequest(*manager);
    EXPECT_EQ(prompts.questions.size(), 1);
}
