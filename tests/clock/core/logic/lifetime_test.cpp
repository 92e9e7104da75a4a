// How the clock ends: "Выход", the window closed, power actions from the menu,
// the schedule and the countdown, and the end of the session, with recorded
// system requests, boxes and sound.
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/PowerActions.h"
#include "clock/core/logic/ProgramLifetime.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "common/IniFile.h"
#include "tests/support/FeatureFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace vremix;
using namespace vremix::clock;
using test::fire;
using Request = PowerService::Request;

namespace {

// Fixture that builds the clock's ending parts from one settings text and counts each `stopping`
// signal, so a test can tell the window-close path (which emits it) from an immediate exit (which
// does not).
class LifetimeTest : public test::FeatureFixture
{
protected:
    // Two drives with only the second loaded, so any test that turns the disc check on finds
    // exactly one disc left, and the box and block reason name /dev/sr1 alone.
    LifetimeTest()
    {
        discs.all = {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")};
        discs.loaded = {QStringLiteral("/dev/sr1")};
    }
    // May be called more than once in a test: each call loads new settings and replaces all four
    // objects, building them in dependency order because PowerActions holds the journal, speaker
    // and lifetime it is given.
    void start(const QString &settings = QString())
    {
        loadSettings(settings);
        journal = std::make_unique<EventJournal>(ctx);
        speaker = std::make_unique<TimeSpeaker>(ctx);
        lifetime = std::make_unique<ProgramLifetime>(ctx, *journal, *speaker);
        powerActions = std::make_unique<PowerActions>(ctx, *journal, *speaker, *lifetime);
        // The connection goes to the new lifetime only, but `stops` is never reset, so it counts
        // across every start in one test.
        QObject::connect(lifetime.get(), &ProgramLifetime::stopping, [this] { ++stops; });
    }
    // Reads one entry from the day section the tests' clock time falls in; an empty string means
    // the journal has no line at that time.
    QString journalAt(const char *time) const
    {
        return IniFile(dir.filePath(QStringLiteral("ClockLog.ini")))
            .readString(u"14.12.2026", QString::fromLatin1(time), {});
    }
    // Returns every line of that day as "time=text" in the order the ini file gives its keys, so a
    // test can check that nothing beyond the expected lines was written.
    QStringList journalDay() const
    {
        const IniFile ini(dir.filePath(QStringLiteral("ClockLog.ini")));
        QStringList out;
        for (const QString &k : ini.keys(u"14.12.2026"))
            out << k + u'=' + ini.readString(u"14.12.2026", k, {});
        return out;
    }
    // Runs `command` inside the event loop; the loop's exit code, 42 when the
    // clock did not end it.
    int runLoop(const std::function<void()> &command)
    {
        // A zero delay runs the command only once exec has started, so an exit the clock asks for
        // ends this loop rather than being lost.
        QTimer::singleShot(0, command);
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        // The 300 ms guard returns 42, a code the clock's own ends (1 for a request or "exit", 0
        // for a close) never give, so 42 means the clock kept running.
        QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        stillRunning.start(300);
        return QCoreApplication::exec();
    }
    // Turns on the disc check, the journal and the farewell; with the fixture's drives the disc
    // question fires for every power action that may ask.
    const QString withDiscCheck = QStringLiteral("[Настройки]\r\nПроверка_дисков_в_приводе=1\r\n"
                                                 "Журнал=1\r\nПрощаться=1\r\n");
    // Declared in build order, so they are destroyed in reverse: PowerActions first, before the
    // lifetime, speaker and journal it refers to.
    std::unique_ptr<EventJournal> journal;
    std::unique_ptr<TimeSpeaker> speaker;
    std::unique_ptr<ProgramLifetime> lifetime;
    std::unique_ptr<PowerActions> powerActions;
    int stops = 0;
};

} // namespace

TEST_F(LifetimeTest, StartAndExitAreJournaledWhenTheSwitchIsOn)
{
    start();
    lifetime->start();
    EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("exit")); }), 1);
    EXPECT_FALSE(QFile::exists(journal->path())); // off: nothing, not even the start
    EXPECT_TRUE(QFile::exists(settingsFile()));   // but the settings are saved

    // The second start replaces every object; the journal file stays absent until this run writes
    // to it.
    start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\nЗдороваться=1\r\n"));
    lifetime->start();
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("gd.wav")});
    // The fixture's clock starts at 10:00:00; moving it 5 s puts the exit under its own key,
    // 10:00:05, instead of overwriting the start line.
    now = now.addSecs(5);
    EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("exit")); }), 1);
    EXPECT_EQ(journalDay(), (QStringList{QStringLiteral("10:00:00=Старт >ivan<"),
                                         QStringLiteral("10:00:05=Выход из программы >ivan<")}));
    EXPECT_EQ(stops, 0); // "Выход" ends at once, without the close handling
}

// The close path: exit code 0, one `stopping`, the settings saved, a journal line, and the
// farewell heard before the loop ends.
TEST_F(LifetimeTest, ClosingSavesJournalsAndSaysGoodbyeBeforeTheEnd)
{
    start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\nПрощаться=1\r\n"));
    store.update([](ClockSettings &s) { s.place.left = 700; });
    // A new time gives the close its own journal key, 20:00:00.
    now = QDateTime(QDate(2026, 12, 14), QTime(20, 0, 0));
    // Held sounds never finish by themselves, so the loop can only end after the 50 ms timer calls
    // finishAll; finishedInsideLoop proves the exit waited for the farewell.
    sound.hold = true;
    bool finishedInsideLoop = false;
    QTimer::singleShot(0, [&] {
        lifetime->windowClosed();
        lifetime->windowClosed(); // a second close changes nothing
    });
    QTimer::singleShot(50, [&] {
        finishedInsideLoop = true;
        sound.finishAll();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(finishedInsideLoop);
    EXPECT_EQ(sound.played, QList<QStringList>{QStringList{QStringLiteral("se.wav")}});
    EXPECT_EQ(stops, 1);
    // The 700 set through the store must reach the file under "Слева", which shows that closing
    // saves the settings.
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 700);
    EXPECT_EQ(IniFile(journal->path()).readString(u"14.12.2026", u"20:00:00", {}),
              QStringLiteral("Неизвестное выключение >ivan<"));
}

// Answering No to the disc question leaves the program running (42) and sends no system request,
// though the farewell and the save have already happened.
TEST_F(LifetimeTest, RestartAsksAboutDiscsAndNoKeepsEverythingRunning)
{
    start(withDiscCheck);
    prompts.yesNoAnswers = {false};
    EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("reboot")); }), 42);
    ASSERT_EQ(prompts.questions.size(), 1);
    // Only the loaded drive appears in the text; /dev/sr0 is empty and is not listed.
    EXPECT_EQ(
        prompts.questions[0],
        QStringLiteral("Проверка дисков в CD|У вас в приводе (дах) /dev/sr1  остались диски \n"
                       " Продолжить Перезагрузку ?"));
    EXPECT_EQ(prompts.questionIcons[0], MessageIcon::Warning);
    EXPECT_TRUE(power.requests.isEmpty());
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("rb.wav")}); // farewell came first
    EXPECT_TRUE(QFile::exists(settingsFile()));                            // and the save
    EXPECT_EQ(stops, 0);
}

TEST_F(LifetimeTest, YesRestartsSavesJournalsAndEnds)
{
    start(withDiscCheck);
    prompts.yesNoAnswers = {true};
    // Yes sends a Reboot request and ends the loop with 1.
    EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("reboot")); }), 1);
    EXPECT_EQ(power.requests, QList<Request>{Request::Reboot});
    EXPECT_EQ(journalAt("10:00:00"), QStringLiteral("Перезагрузка >ivan<"));
    EXPECT_EQ(stops, 1);
}

// Each case starts anew, but the journal file is kept and the clock stays at 10:00:00, so each
// case's line overwrites the last under the same key; shutdown and forced shutdown write the same
// text.
TEST_F(LifetimeTest, MenuCommandsMapToTheirRequests)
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
        power.requests.clear();
        start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n"));
        EXPECT_EQ(runLoop([&] { menu.trigger(QString::fromLatin1(c.item)); }), 1) << c.item;
        EXPECT_EQ(power.requests, QList<Request>{c.request}) << c.item;
        EXPECT_EQ(journalAt("10:00:00"), QString::fromUtf8(c.journal)) << c.item;
    }
    // None of these settings turn the disc check on, so no case asks a question.
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(LifetimeTest, RefusedRequestShowsItsErrorAndTheClockGoesOn)
{
    struct Case
    {
        const char *refusal;
        const char *message;
    };
    // With an empty refusal the box shows only the general error; a non-empty one is added after a
    // newline.
    const Case cases[] = {
        {"", "Ошибка завершения работы"},
        {"The name org.freedesktop.login1 was not provided by any .service files",
         "Ошибка завершения работы\nThe name org.freedesktop.login1 was not provided by any "
         ".service files"},
    };
    for (const Case &c : cases) {
        prompts.messages.clear();
        power.accept = false;
        power.refusal = QString::fromUtf8(c.refusal);
        start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n"));
        // A refused request leaves the clock running (42), writes no journal line and emits no
        // `stopping`.
        EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("shutdown")); }), 42) << c.refusal;
        ASSERT_EQ(prompts.messages.size(), 1) << c.refusal;
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(journal->path()));
        EXPECT_EQ(stops, 0);
    }
}

// The system may ask the user for a password: the clock runs on meanwhile,
// does not ask twice, and acts on the answer when it comes.
TEST_F(LifetimeTest, TheClockWaitsForTheSystemsAnswerWithoutStopping)
{
    // The fake holds each request until power.answer(), which stands for the system waiting on the
    // user.
    power.answerLater = true;
    start(withDiscCheck);
    prompts.yesNoAnswers = {true};
    menu.trigger(QStringLiteral("shutdown"));
    // A second trigger while the first request waits makes no second request and asks no second
    // disc question.
    menu.trigger(QStringLiteral("shutdown"));
    EXPECT_EQ(power.requests, QList<Request>{Request::PowerOff});
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(power.blockedWhy.isEmpty()); // released for the clock's own end

    // Refused: the box, the disc block is back, and the menu works again.
    power.accept = false;
    power.refusal = QStringLiteral("Access denied");
    // A refusal: the error box appears, the disc block returns because /dev/sr1 is still loaded,
    // and the clock goes on.
    power.answer();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ошибка завершения работы\nAccess denied"));
    EXPECT_FALSE(power.blockedWhy.isEmpty());
    EXPECT_EQ(stops, 0);

    // The answers list must be refilled, since the retried shutdown asks the disc question again.
    prompts.yesNoAnswers = {true};
    power.accept = true;
    menu.trigger(QStringLiteral("shutdown"));
    EXPECT_EQ(power.requests.size(), 2);
    // The accepted answer is what ends the loop with 1; the earlier refusal's box stays the only
    // message.
    EXPECT_EQ(runLoop([&] { power.answer(); }), 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(prompts.messages.size(), 1);
}

// An answer that comes after the clock's end touches nothing.
TEST_F(LifetimeTest, AnAnswerAfterTheEndIsIgnored)
{
    power.answerLater = true;
    start();
    menu.trigger(QStringLiteral("shutdown"));
    ASSERT_EQ(power.waiting.size(), 1u);
    // PowerActions is destroyed while its request still waits; the answer that follows must reach
    // no box and no stop.
    powerActions.reset();
    power.accept = false;
    power.answer();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(stops, 0);
}

TEST_F(LifetimeTest, ScheduleRunsUnattended)
{
    start(withDiscCheck +
          QStringLiteral("[Выключение]\r\nВыключатель=1\r\nВремя=10:00:00\r\n"
                         "Действие_время=2\r\nВыключатель_дни=1\r\nДни_недели=12345\r\n"));
    // Five days on from the fixture's day, at the same 10:00:00, is outside Дни_недели, so nothing
    // is requested.
    powerActions->checkSchedule(now.addDays(5)); // Saturday: not a listed day
    EXPECT_TRUE(power.requests.isEmpty());
    // The fixture's own time matches Время on a listed day; Действие_время=2 leads to Reboot with
    // no question asked, since nobody is there to answer.
    EXPECT_EQ(runLoop([&] { powerActions->checkSchedule(now); }), 1);
    EXPECT_TRUE(prompts.questions.isEmpty()); // no one to answer: the disc question is skipped
    EXPECT_EQ(power.requests, QList<Request>{Request::Reboot});
    EXPECT_TRUE(powerActions->isUnattended());
}

TEST_F(LifetimeTest, CountdownFiresOnItsLastSecond)
{
    start(withDiscCheck + QStringLiteral("[Выключение]\r\nДействие_таймер=3\r\n"));
    // Three ticks: the stored period goes 3 → 2 → 1 on the first two, and the third acts, with
    // Действие_таймер=3 giving ForcedPowerOff.
    powerActions->startCountdown(3);
    EXPECT_TRUE(powerActions->countdownRunning());
    fire(powerActions->countdownTimer());
    fire(powerActions->countdownTimer());
    EXPECT_EQ(store.get().power.period, 1);
    EXPECT_TRUE(power.requests.isEmpty());
    ASSERT_TRUE(store.save()); // the seconds left are what a save writes
    // The remaining second is written as "Период", so a save during a countdown keeps it.
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Выключение", u"Период", 0), 1);
    EXPECT_EQ(runLoop([&] { fire(powerActions->countdownTimer()); }), 1);
    EXPECT_EQ(power.requests, QList<Request>{Request::ForcedPowerOff});
    EXPECT_FALSE(powerActions->countdownRunning());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

// sessionMayEnd takes a callback saying whether the user may be asked; with questions allowed and
// the answer No, the session is refused with no journal line and no sound.
TEST_F(LifetimeTest, SessionEndCanBeRefusedOverADisc)
{
    start(withDiscCheck);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("checkDiscs")));
    prompts.yesNoAnswers = {false};
    EXPECT_FALSE(powerActions->sessionMayEnd([] { return true; }));
    EXPECT_TRUE(prompts.questions[0].endsWith(QStringLiteral("\n Продолжить Завершение работы ?")));
    EXPECT_FALSE(QFile::exists(journal->path()));
    EXPECT_TRUE(sound.played.isEmpty());

    // When the session manager lets nobody ask, the session may end.
    prompts.questions.clear();
    // With no one allowed to ask, the session may end, the settings are saved at once, and the
    // journal waits for the real end.
    EXPECT_TRUE(powerActions->sessionMayEnd([] { return false; }));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Настройки", u"Шкура", {}),
              QStringLiteral("Pulsar"));          // saved for the end
    EXPECT_FALSE(QFile::exists(journal->path())); // the end itself is not here yet

    // Unchecking "Не забываем диски" lets the session go without a question.
    menu.trigger(QStringLiteral("checkDiscs"));
    EXPECT_FALSE(store.get().power.checkDiscs);
    EXPECT_TRUE(powerActions->sessionMayEnd([] { return true; }));
    EXPECT_TRUE(prompts.questions.isEmpty());
}

// With no drive, the disc check item is greyed with a tooltip about the drive, while the stored
// setting keeps its value and is saved unchanged.
TEST_F(LifetimeTest, TheDiscCheckIsGreyWithoutADrive)
{
    start(withDiscCheck);
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("checkDiscs")));

    discs.all.clear();
    discs.loaded.clear();
    start(withDiscCheck);
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("checkDiscs")));
    EXPECT_TRUE(menu.toolTip(QStringLiteral("checkDiscs")).contains(QStringLiteral("дисковода")));
    // The setting itself stays as the file has it, for a machine with a drive.
    EXPECT_TRUE(menu.isChecked(QStringLiteral("checkDiscs")));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Проверка_дисков_в_приводе", 0),
              1);
}

// The session manager's question and the window closing that follows both lead to an end, yet the
// save hook, the journal line and the farewell each happen once.
TEST_F(LifetimeTest, TheEndOfTheSessionRunsOnce)
{
    start(withDiscCheck);
    int saves = 0;
    store.addSaveHook([&](ClockSettings &) { ++saves; });
    prompts.yesNoAnswers = {true};
    now = QDateTime(QDate(2026, 12, 14), QTime(20, 0, 0));
    // The session manager asks, then ends the session: the quit closes the
    // clock's window.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(powerActions->sessionMayEnd([] { return true; }));
        // The posted Quit and the close queued behind it both stand for the session's end.
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        QTimer::singleShot(0, [&] { lifetime->windowClosed(); });
    });
    QCoreApplication::exec();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(journalDay(), QStringList{QStringLiteral("20:00:00=Выключение компьютера >ivan<")});
    EXPECT_EQ(sound.played, QList<QStringList>{QStringList{QStringLiteral("se.wav")}});
    EXPECT_EQ(stops, 1);
}

// A sessionMayEnd with no asking only saves; no journal line is written, so a later close still
// writes an unknown end.
TEST_F(LifetimeTest, ACheckpointIsNoEnd)
{
    start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n"));
    EXPECT_TRUE(powerActions->sessionMayEnd([] { return false; }));
    EXPECT_FALSE(QFile::exists(journal->path()));
    // Later the user closes the clock: an unknown end, as ever.
    QTimer::singleShot(0, [&] { lifetime->windowClosed(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(journalDay(), QStringList{QStringLiteral("10:00:00=Неизвестное выключение >ivan<")});
}

// Termination journals and saves but plays nothing; expectEnd picks the journal text, and an empty
// one falls back to "Выключение компьютера".
TEST_F(LifetimeTest, TerminationSavesAndJournalsWithoutAFarewell)
{
    struct Case
    {
        const char *expected; // set by a power action under way
        const char *journal;
    };
    const Case cases[] = {
        {"", "Выключение компьютера >ivan<"},
        {"Завершение сеанса", "Завершение сеанса >ivan<"},
    };
    for (const Case &c : cases) {
        // The files are removed so each case starts with no journal and no settings file.
        QFile::remove(dir.filePath(QStringLiteral("ClockLog.ini")));
        QFile::remove(settingsFile());
        start(QStringLiteral("[Настройки]\r\nЖурнал=1\r\nПрощаться=1\r\n"));
        sound.played.clear();
        lifetime->expectEnd(QString::fromUtf8(c.expected));
        QTimer::singleShot(0, [&] {
            lifetime->terminated();
            lifetime->terminated(); // a second signal changes nothing
            // A system request after the termination changes nothing: the first case still
            // journals the shutdown, not the session end.
            lifetime->endAfterSystemRequest(QStringLiteral("Завершение сеанса"));
        });
        QCoreApplication::exec();
        EXPECT_EQ(journalDay(),
                  QStringList{QStringLiteral("10:00:00=") + QString::fromUtf8(c.journal)});
        EXPECT_TRUE(QFile::exists(settingsFile()));
        EXPECT_TRUE(sound.played.isEmpty());
    }
}

TEST_F(LifetimeTest, TheFarewellNeverKeepsTheProgramLong)
{
    start(QStringLiteral("[Настройки]\r\nПрощаться=1\r\nЗдороваться=1\r\n"));
    // A 100 ms farewell limit with held sounds: the close must end the loop by the limit, long
    // before the 5000 ms bound.
    lifetime->setFarewellLimit(100);
    sound.hold = true; // a greeting of an hour: nothing ever finishes
    lifetime->start();
    QElapsedTimer took;
    took.start();
    QTimer::singleShot(0, [&] { lifetime->windowClosed(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(took.elapsed(), 5000);
    // What played was stopped before the farewell began.
    EXPECT_EQ(sound.stops, 1);
    EXPECT_EQ(sound.played, (QList<QStringList>{QStringList{QStringLiteral("gd.wav")},
                                                QStringList{QStringLiteral("gb.wav")}}));
}

TEST_F(LifetimeTest, ADiscLeftInADriveHoldsTheSystemsShutdownBack)
{
    start(withDiscCheck);
    // With the check on and a disc loaded, the watch runs from the start and blocks the system's
    // shutdown with a reason naming the drive.
    EXPECT_TRUE(powerActions->discWatch().isActive());
    EXPECT_EQ(
        power.blockedWhy,
        QStringLiteral("В приводе /dev/sr1 остался диск. Выньте его или снимите в часах галочку "
                       "«Не забываем диски»."));
    // A second disc: the reason names both.
    discs.loaded = discs.all;
    // Each watch tick reads the drives again and rewrites the reason.
    fire(powerActions->discWatch());
    EXPECT_TRUE(power.blockedWhy.contains(QStringLiteral("/dev/sr0, /dev/sr1")));
    // Taken out: the shutdown may go on.
    discs.loaded.clear();
    fire(powerActions->discWatch());
    EXPECT_TRUE(power.blockedWhy.isEmpty());
    // Two block records so far: one at the start and one naming both discs.
    EXPECT_EQ(power.blocks.size(), 2);

    // Back in, then the check is turned off.
    discs.loaded = {QStringLiteral("/dev/sr0")};
    fire(powerActions->discWatch());
    EXPECT_FALSE(power.blockedWhy.isEmpty());
    // Turning the check off lifts the block and stops the watch; turning it on again brings both
    // back.
    menu.trigger(QStringLiteral("checkDiscs"));
    EXPECT_TRUE(power.blockedWhy.isEmpty());
    EXPECT_FALSE(powerActions->discWatch().isActive());

    // The clock's own shutdown is never held back by itself.
    menu.trigger(QStringLiteral("checkDiscs"));
    EXPECT_FALSE(power.blockedWhy.isEmpty());
    prompts.yesNoAnswers = {true};
    EXPECT_EQ(runLoop([&] { menu.trigger(QStringLiteral("shutdown")); }), 1);
    EXPECT_EQ(power.requests, QList<Request>{Request::PowerOff});
    // The block is lifted before the clock's own PowerOff is sent, so no request is made while
    // blocked.
    EXPECT_EQ(power.requestsWhileBlocked, 0);
}

// With no drives, the watch never starts and no block is recorded.
TEST_F(LifetimeTest, NoDrivesNothingToWatch)
{
    discs.all.clear();
    discs.loaded.clear();
    start(withDiscCheck);
    EXPECT_FALSE(powerActions->discWatch().isActive());
    EXPECT_TRUE(power.blocks.isEmpty());
}
