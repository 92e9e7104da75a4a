/*
 * Exercises WallpaperChanger end to end. A settings INI is written in CP1251, and the changer is
 * then built over a fake renderer and a scripted random generator. Changes are started from menu
 * actions, fired timers or direct calls. Rendering reports back through the event loop, so each
 * test calls settle() until isBusy() is false before checking the recorded render jobs, the
 * desktop wallpaper calls and the message boxes. writeIni must come before make(), because make()
 * loads the settings that the changer reads when it is constructed.
 */
#include "clock/systools/logic/WallpaperChanger.h"

#include "clock/core/logic/ClockApp.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/FeatureFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTest>

using namespace vremix;
using namespace vremix::systools;

namespace {

// Renders nothing: records each job and answers from the event loop.
class FakeRenderer : public WallpaperRenderer
{
public:
    // Records the job and then posts the completion with a zero-delay single shot tied to context.
    // done therefore runs on a later pass of the event loop, never inside render, which keeps the
    // changer busy until the loop turns. The error is captured by value now, so clearing it later
    // affects only later jobs.
    void render(const Job &job, QObject *context, std::function<void(QString)> done) override
    {
        jobs.append(job);
        // Because the timer is tied to context, Qt drops the call if context is destroyed before
        // the loop runs.
        QTimer::singleShot(0, context, [done = std::move(done), e = error] { done(e); });
    }
    // Every job in the order it was asked for; rendered() reads their sources.
    QList<Job> jobs;
    // Passed unchanged to done; the tests leave it empty when a render should succeed and set it
    // to make the render fail.
    QString error;
};

// Fixture for the changer tests; dir, ctx, menu, screen, wallpaper, prompts and store come from
// the base fixture.
class WallpaperChangerTest : public test::FeatureFixture
{
protected:
    // The INI lives in the fixture directory, and the rendered bitmap is expected next to it under
    // the same base name.
    QString iniPath() const { return dir.filePath(QStringLiteral("ivan wallpaper.ini")); }
    void writeIni(const QString &text) { test::writeAll(iniPath(), toCp1251(text)); }
    // Puts Всего=3 ahead of the caller's settings, which must end in CRLF, then lists three
    // entries. Entry 1 has an upper-case JPG extension and entry 2 is a bitmap, so the tests can
    // check that the picture kind does not depend on case.
    QString threeEntries(const QString &settings) const
    {
        return QStringLiteral("[Настройки]\r\nВсего=3\r\n") + settings +
               QStringLiteral("[Список]\r\n0=/p/zero.jpg\r\n1=/p/One.JPG\r\n2=/p/two.bmp\r\n");
    }
    // Order matters here: the settings are loaded before construction, and menu binding is
    // finished only after the changer has registered its actions. The generator records each list
    // size it is asked about and answers with pick.
    std::unique_ptr<WallpaperChanger> make()
    {
        loadSettings();
        auto c = std::make_unique<WallpaperChanger>(ctx, renderer, [this](int n) {
            asked.append(n);
            return pick;
        });
        menu.finishBinding();
        return c;
    }
    // Runs the event loop until the changer has nothing left to do.
    void settle(WallpaperChanger &c)
    {
        // Allows up to 200 rounds of at most 5 ms each. When the changer looks idle, one more full
        // pass runs anything still queued (a desktop call, a box, a click waiting its turn), and
        // only then is idleness confirmed.
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!c.isBusy())
                QCoreApplication::processEvents();
            if (!c.isBusy())
                return;
        }
        // FAIL() returns from this void helper, so the calling test goes on with its checks, which
        // then fail on the missing results.
        FAIL() << "the change never ended";
    }
    QStringList rendered() const
    {
        QStringList list;
        for (const auto &j : renderer.jobs)
            list.append(j.source);
        return list;
    }
    FakeRenderer renderer;
    QList<int> asked;
    // Answer of the scripted generator; tests set it before make().
    int pick = 0;
};

} // namespace

TEST_F(WallpaperChangerTest, LoadSetsTheTimerAndTheMenu)
{
    // A 300000 ms interval with auto change on should arm the change timer, but not the start
    // timer, because no start key is set.
    writeIni(QStringLiteral("[Настройки]\r\nИнтервал=300000\r\nАвтосмена=1\r\n"));
    auto c = make();
    EXPECT_TRUE(c->changeTimer().isActive());
    EXPECT_EQ(c->changeTimer().interval(), 300000);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("wallpaperAuto")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("wallpaperAuto")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("wallpaperNow")));
    EXPECT_FALSE(c->startTimer().isActive());

    // The auto action toggles: it stops the timer and clears autoChange in the live settings.
    menu.trigger(QStringLiteral("wallpaperAuto"));
    EXPECT_FALSE(c->changeTimer().isActive());
    EXPECT_FALSE(c->settings().autoChange);
}

TEST_F(WallpaperChangerTest, FreshUserHasNothingRunning)
{
    // With no INI the defaults apply: nothing is armed and the interval is 100000 ms.
    auto c = make();
    EXPECT_FALSE(c->changeTimer().isActive());
    EXPECT_FALSE(c->startTimer().isActive());
    EXPECT_EQ(c->settings().intervalMs, 100000);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("wallpaperAuto")));
}

TEST_F(WallpaperChangerTest, InOrderChangesGoRoundTheList)
{
    // With last=1 the first change takes entry 2, then 0, 1 and 2 again, wrapping at total 3 and
    // leaving last at 2. Позиция=1 should reach every desktop call as placement 1.
    writeIni(threeEntries(QStringLiteral("Последнии=1\r\nПорядок=1\r\nПозиция=1\r\n")));
    // The job carries this width, which is used to scale the picture.
    screen = QSize(1280, 1024);
    auto c = make();
    for (int i = 0; i < 4; ++i) {
        menu.trigger(QStringLiteral("wallpaperNow"));
        settle(*c);
    }
    EXPECT_EQ(rendered(),
              (QStringList{QStringLiteral("/p/two.bmp"), QStringLiteral("/p/zero.jpg"),
                           QStringLiteral("/p/One.JPG"), QStringLiteral("/p/two.bmp")}));
    EXPECT_EQ(c->settings().last, 2);
    ASSERT_EQ(renderer.jobs.size(), 4);
    EXPECT_EQ(renderer.jobs[1].kind, PictureKind::Jpeg);
    EXPECT_EQ(renderer.jobs[2].kind, PictureKind::Jpeg);
    EXPECT_EQ(renderer.jobs[0].kind, PictureKind::Bitmap);
    EXPECT_EQ(renderer.jobs[0].screenWidth, 1280);
    // keepSize is false because the INI has no Неизменять key.
    EXPECT_FALSE(renderer.jobs[0].keepSize);
    EXPECT_EQ(renderer.jobs[0].target, dir.filePath(QStringLiteral("ivan wallpaper.bmp")));
    // Each picture went to the desktop, placed as the settings say.
    ASSERT_EQ(wallpaper.calls.size(), 4);
    for (const auto &call : wallpaper.calls) {
        EXPECT_EQ(call.file, dir.filePath(QStringLiteral("ivan wallpaper.bmp")));
        EXPECT_EQ(call.placement, 1);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(WallpaperChangerTest, QuickClicksMakeOneChangeEach)
{
    // last defaults to 0, so the in-order changes are entry 1 and then entry 2.
    writeIni(threeEntries(QStringLiteral("Порядок=1\r\n")));
    auto c = make();
    menu.trigger(QStringLiteral("wallpaperNow"));
    // The second click arrives while the first change is still pending. It is not dropped but
    // makes its own change once the first ends.
    menu.trigger(QStringLiteral("wallpaperNow"));
    EXPECT_TRUE(c->isBusy());
    settle(*c);
    EXPECT_EQ(rendered(),
              (QStringList{QStringLiteral("/p/One.JPG"), QStringLiteral("/p/two.bmp")}));
}

TEST_F(WallpaperChangerTest, RandomOrderWithAnEmptyListChangesNothing)
{
    // With no INI the total is 0 and the order is random. The generator must not be asked about an
    // empty list, and last stays 0.
    auto c = make();
    menu.trigger(QStringLiteral("wallpaperNow"));
    settle(*c);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(renderer.jobs.isEmpty());
    EXPECT_TRUE(wallpaper.calls.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(c->settings().last, 0);
}

TEST_F(WallpaperChangerTest, RandomOrderAsksTheGenerator)
{
    // Without Порядок the order is random, and Неизменять=1 turns on keepSize in the job.
    writeIni(threeEntries(QStringLiteral("Неизменять=1\r\n")));
    pick = 1;
    auto c = make();
    c->changeNow();
    settle(*c);
    // The generator is asked with the list size (3); its answer of 1 selects One.JPG and becomes
    // last.
    EXPECT_EQ(asked, QList<int>{3});
    EXPECT_EQ(rendered(), QStringList{QStringLiteral("/p/One.JPG")});
    EXPECT_TRUE(renderer.jobs[0].keepSize);
    EXPECT_EQ(c->settings().last, 1);
}

TEST_F(WallpaperChangerTest, EntryThatIsNoPictureChangesNothing)
{
    // Всего=2 but only entry 0 exists. Going in order from last=0, the first change reads entry 1,
    // which is missing, and the second reads a .png. Neither is a picture kind, so both end
    // quietly.
    writeIni(QStringLiteral("[Настройки]\r\nВсего=2\r\nПорядок=1\r\n[Список]\r\n0=/p/a.png\r\n"));
    auto c = make();
    c->changeNow(); // entry 1 is missing: "none"
    c->changeNow(); // entry 0 is no picture
    settle(*c);
    EXPECT_TRUE(renderer.jobs.isEmpty());
    EXPECT_TRUE(wallpaper.calls.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(WallpaperChangerTest, FailureShowsTheBoxWithItsReason)
{
    writeIni(threeEntries(QStringLiteral("Порядок=1\r\n")));
    // A failed render shows a box with the application title, a fixed heading, a blank line and
    // the reason, and the desktop is not called.
    renderer.error = QStringLiteral("Нет файла «/p/One.JPG».");
    auto c = make();
    c->changeNow();
    settle(*c);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, clock::applicationTitle());
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Ошибка смены обоев\n\nНет файла «/p/One.JPG»."));
    EXPECT_TRUE(wallpaper.calls.isEmpty());

    // The desktop refusing is a failure as well.
    renderer.error.clear();
    // With the render succeeding, a refusal from the desktop also produces a box with the same
    // heading.
    wallpaper.answer = {false, false, QStringLiteral("gsettings завершилась с ошибкой")};
    c->changeNow();
    settle(*c);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[1].text.startsWith(QStringLiteral("Ошибка смены обоев\n")));
}

TEST_F(WallpaperChangerTest, BoxesNeverStack)
{
    // Auto change is on so the change timer is armed and can be fired while the first box is up.
    writeIni(threeEntries(QStringLiteral("Порядок=1\r\nАвтосмена=1\r\n")));
    renderer.error = QStringLiteral("битый файл");
    auto c = make();
    // While the first box is open the timer goes on and fails again.
    int nested = 0;
    // Runs while the first box is shown. It fires the timer twice, and both renders fail again.
    // The counter lets only the first box do this, so a nested box cannot recurse. The expected
    // totals are three renders but one box.
    prompts.onMessage = [&] {
        if (nested++ > 0)
            return;
        test::fire(c->changeTimer());
        settle(*c);
        test::fire(c->changeTimer());
        settle(*c);
    };
    c->changeNow();
    settle(*c);
    EXPECT_EQ(renderer.jobs.size(), 3);
    EXPECT_EQ(prompts.messages.size(), 1);
    // Closed again, the next failure shows.
    test::fire(c->changeTimer());
    settle(*c);
    EXPECT_EQ(prompts.messages.size(), 2);
}

TEST_F(WallpaperChangerTest, UnservedDesktopIsToldOnceByTheTimer)
{
    writeIni(threeEntries(QStringLiteral("Порядок=1\r\nАвтосмена=1\r\n")));
    // Unlike the refusal above, this answer has its second flag set. Repeated timer failures of
    // this kind are then reported once, while the desktop is still asked each time.
    wallpaper.answer = {false, true, QStringLiteral("Рабочий стол не даёт менять обои.")};
    auto c = make();
    for (int i = 0; i < 3; ++i) {
        test::fire(c->changeTimer());
        settle(*c);
    }
    EXPECT_EQ(wallpaper.calls.size(), 3);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Ошибка смены обоев\n\nРабочий стол не даёт менять обои."));
    // Switched off and on again: told once more.
    menu.trigger(QStringLiteral("wallpaperAuto"));
    menu.trigger(QStringLiteral("wallpaperAuto"));
    test::fire(c->changeTimer());
    settle(*c);
    test::fire(c->changeTimer());
    settle(*c);
    EXPECT_EQ(prompts.messages.size(), 2);
    // Asked for by hand, it always answers.
    c->changeNow();
    settle(*c);
    EXPECT_EQ(prompts.messages.size(), 3);
}

TEST_F(WallpaperChangerTest, NoDesktopServiceAtAllIsUnserved)
{
    writeIni(threeEntries(QStringLiteral("Порядок=1\r\n")));
    // With no wallpaper service at all, rendering still happens and the failure is reported with
    // the usual heading.
    ctx.platform.wallpaper = nullptr;
    auto c = make();
    c->changeNow();
    settle(*c);
    ASSERT_EQ(renderer.jobs.size(), 1); // the bitmap is still made
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Ошибка смены обоев")));
}

TEST_F(WallpaperChangerTest, TabPictureUsesItsOwnPlacementAndShowsTheReasonAlone)
{
    // The INI placement is 0, but setPicture's own placement 2 and keep-size flag must reach the
    // render job and the desktop.
    writeIni(threeEntries(QStringLiteral("Позиция=0\r\n")));
    auto c = make();
    c->setPicture(QStringLiteral("/q/Вид.jpeg"), 2, true);
    settle(*c);
    ASSERT_EQ(renderer.jobs.size(), 1);
    EXPECT_TRUE(renderer.jobs[0].keepSize);
    ASSERT_EQ(wallpaper.calls.size(), 1);
    EXPECT_EQ(wallpaper.calls[0].placement, 2);
    renderer.error = QStringLiteral("Нет файла");
    c->setPicture(QStringLiteral("/q/Вид.jpeg"), 2, true);
    settle(*c);
    ASSERT_EQ(prompts.messages.size(), 1);
    // Failures of setPicture show only the reason, without the heading that the list changes add.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Нет файла"));
}

TEST_F(WallpaperChangerTest, SavedWithTheSettingsInTheirOrder)
{
    writeIni(threeEntries(QString()));
    auto c = make();
    WallpaperSettings s = c->settings();
    s.intervalMs = 120000;
    s.autoChange = true;
    s.folder = QStringLiteral("/home/ivan/Обои");
    // apply() restarts the change timer with the new interval and checks the auto action, without
    // reloading from the INI.
    c->apply(s);
    EXPECT_TRUE(c->changeTimer().isActive());
    EXPECT_EQ(c->changeTimer().interval(), 120000);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("wallpaperAuto")));
    ASSERT_TRUE(store.save());
    const IniFile ini(iniPath());
    // The settings are saved in a fixed key order, matching the order that writeWallpaperSettings
    // produces on its own.
    EXPECT_EQ(ini.keys(u"Настройки"),
              (QStringList{QStringLiteral("Всего"), QStringLiteral("Последнии"),
                           QStringLiteral("Позиция"), QStringLiteral("Интервал"),
                           QStringLiteral("При_старте"), QStringLiteral("Активная_папка"),
                           QStringLiteral("Порядок"), QStringLiteral("Автосмена"),
                           QStringLiteral("Неизменять"), QStringLiteral("Папка")}));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Интервал", 0), 120000);
    EXPECT_EQ(ini.readString(u"Настройки", u"Папка", {}), QStringLiteral("/home/ivan/Обои"));
    // The list stays.
    EXPECT_EQ(ini.readString(u"Список", u"2", {}), QStringLiteral("/p/two.bmp"));
}

TEST_F(WallpaperChangerTest, SavedListIsNotCutByTheNextSettingsSave)
{
    writeIni(threeEntries(QString()));
    auto c = make();
    // saveList must update the stored total too. Otherwise the next settings save would write back
    // Всего=3, and readList, which reads as many entries as the total, would see only three.
    ASSERT_TRUE(c->saveList({QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg"),
                             QStringLiteral("/c.jpg"), QStringLiteral("/d.jpg")}));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(IniFile(iniPath()).readInteger(u"Настройки", u"Всего", 0), 4);
    EXPECT_EQ(c->readList().size(), 4);
}

TEST_F(WallpaperChangerTest, StartStepChangesOnceAfterStart)
{
    // Only the start key and in-order are set, so the start step makes a single change, from last
    // 0 to entry 1.
    writeIni(threeEntries(QStringLiteral("При_старте=1\r\nПорядок=1\r\n")));
    auto c = make();
    ASSERT_TRUE(c->startTimer().isActive());
    // A 10000 ms single shot: after it fires, the timer is no longer active.
    EXPECT_EQ(c->startTimer().interval(), 10000);
    EXPECT_TRUE(c->startTimer().isSingleShot());
    test::fire(c->startTimer());
    settle(*c);
    EXPECT_FALSE(c->startTimer().isActive());
    EXPECT_EQ(rendered(), QStringList{QStringLiteral("/p/One.JPG")});
}

TEST_F(WallpaperChangerTest, StartStepRebuildsTheListFromTheActiveFolder)
{
    const QString folder = dir.filePath(QStringLiteral("Обои"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    test::writeAll(folder + QStringLiteral("/b.bmp"), "x");
    test::writeAll(folder + QStringLiteral("/sub/a.jpg"), "x");
    // With the active-folder key on, the start step rescans Папка and rewrites the list instead of
    // changing the picture.
    writeIni(threeEntries(QStringLiteral("Активная_папка=1\r\nПорядок=1\r\nПапка=") + folder +
                          QStringLiteral("\r\n")));
    auto c = make();
    int rebuilt = -1;
    // The rescan runs in the background; listRebuilt carries the new count, and -1 marks "not
    // yet".
    QObject::connect(c.get(), &WallpaperChanger::listRebuilt, [&](int n) { rebuilt = n; });
    test::fire(c->startTimer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rebuilt >= 0; }, 10000));
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(c->settings().total, 2);
    // Pictures in the subfolder come before the folder's own, as findWallpapers orders them.
    EXPECT_EQ(c->readList(), (QStringList{folder + QStringLiteral("/sub/a.jpg"),
                                          folder + QStringLiteral("/b.bmp")}));
    // "При_старте" is off: no change.
    settle(*c);
    EXPECT_TRUE(renderer.jobs.isEmpty());
}
