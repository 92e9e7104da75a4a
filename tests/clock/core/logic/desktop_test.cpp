// Notes, CD trays, autostart and the scrolling line from the clock's menu.
#include "clock/core/logic/DesktopIntegration.h"
#include "tests/support/FeatureFixture.h"

using namespace vremix;
using namespace vremix::clock;

namespace {

// start() loads the settings, builds the feature and starts it. The feature is held in the fixture
// so its menu bindings last for the whole test. program() builds the path expected for a program
// beside the fixture's dir.
class DesktopTest : public test::FeatureFixture
{
protected:
    DesktopIntegration &start(const QString &settings = QString())
    {
        loadSettings(settings);
        feature = std::make_unique<DesktopIntegration>(ctx);
        feature->start();
        return *feature;
    }
    QString program(const char *name) const
    {
        return dir.path() + u'/' + QString::fromLatin1(name);
    }
    std::unique_ptr<DesktopIntegration> feature;
};

} // namespace

// Each enabled note is started at startup as the note program followed by its number.
TEST_F(DesktopTest, NotesOpenAtStartAndFromTheMenu)
{
    start(QStringLiteral("[Настройки]\r\nЗаписка2=1\r\nЗаписка5=1\r\n"));
    EXPECT_EQ(desktop.started, (QStringList{program("razezez") + QStringLiteral(" 2"),
                                            program("razezez") + QStringLiteral(" 5")}));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("note2")));

    // Menu items are numbered from one, the notes array from zero, so closing note2 clears
    // notes[1].
    menu.trigger(QStringLiteral("note2")); // checked: close it
    EXPECT_EQ(desktop.closed, QList<int>{2});
    EXPECT_FALSE(store.get().desktop.notes[1]);
    menu.trigger(QStringLiteral("note1"));
    EXPECT_EQ(desktop.started.last(), program("razezez") + QStringLiteral(" 1"));
    EXPECT_TRUE(store.get().desktop.notes[0]);
}

// Detected drives fill the cd items in order with their device paths, and items past the last
// drive stay hidden. Each tray action is recorded as the device plus "open" or "close".
TEST_F(DesktopTest, CdDrivesFillTheirItems)
{
    discs.all = {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")};
    start();
    menu.finishBinding();
    EXPECT_TRUE(menu.isVisible(QStringLiteral("cd1")));
    EXPECT_EQ(menu.text(QStringLiteral("cd1")), QStringLiteral("/dev/sr0"));
    EXPECT_EQ(menu.text(QStringLiteral("cd2")), QStringLiteral("/dev/sr1"));
    EXPECT_FALSE(menu.isVisible(QStringLiteral("cd3")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("cd1")));
    menu.trigger(QStringLiteral("cd2Open"));
    menu.trigger(QStringLiteral("cd1Close"));
    EXPECT_EQ(discs.trays,
              (QStringList{QStringLiteral("/dev/sr1 open"), QStringLiteral("/dev/sr0 close")}));
    EXPECT_TRUE(prompts.messages.isEmpty());
    menu.trigger(QStringLiteral("cd4Open")); // no fourth drive: nothing happens
    EXPECT_EQ(discs.trays.size(), 2);

    // A tray failure shows the error text in an error box rather than being dropped.
    discs.trayError = QStringLiteral("No medium found");
    menu.trigger(QStringLiteral("cd1Open"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Open/Close CD"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("No medium found"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
}

// With no drive found, cd1 to cd5 all stay hidden and only the disc check item shows.
TEST_F(DesktopTest, WithoutDrivesOnlyTheDiscCheckShows)
{
    start();
    for (int d = 1; d <= 5; ++d)
        EXPECT_FALSE(menu.isVisible(QStringLiteral("cd%1").arg(d))) << d;
    EXPECT_TRUE(menu.isVisible(QStringLiteral("checkDiscs")));
}

// Each trigger flips the autostart entry for the clock program, and the check mark follows it.
// Calling start() again reads an entry that already exists and sets the check to match.
TEST_F(DesktopTest, AutostartFollowsTheEntry)
{
    start();
    EXPECT_FALSE(menu.isChecked(QStringLiteral("autostart")));
    menu.trigger(QStringLiteral("autostart"));
    EXPECT_TRUE(desktop.autostart);
    EXPECT_EQ(desktop.autostartProgram, program("clock"));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("autostart")));
    menu.trigger(QStringLiteral("autostart"));
    EXPECT_FALSE(desktop.autostart);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("autostart")));

    desktop.autostart = true; // an entry made earlier is seen at start
    menu.setChecked(QStringLiteral("autostart"), false);
    feature->start();
    EXPECT_TRUE(menu.isChecked(QStringLiteral("autostart")));
}

// Captions are the first ten characters plus "...": "Ура, пятница!" gives "Ура, пятни...". An
// unset line shows the default text, and triggering an item hands the full text, not the caption,
// to the marquee.
TEST_F(DesktopTest, ScrollingLineHandsItsTextOn)
{
    start(QStringLiteral("[Бегущая_строка]\r\n1=Ура, пятница!\r\n"));
    EXPECT_EQ(menu.text(QStringLiteral("scroll1")), QStringLiteral("Ура, пятни..."));
    EXPECT_EQ(menu.text(QStringLiteral("scroll2")), QStringLiteral("Нет текста..."));
    menu.trigger(QStringLiteral("scroll1"));
    menu.trigger(QStringLiteral("scroll3")); // never set: the default text all the same
    EXPECT_EQ(desktop.marquee,
              (QStringList{QStringLiteral("Ура, пятница!"), QStringLiteral("Нет текста")}));

    // The settings dialog writes a text: the file and the caption follow.
    ASSERT_TRUE(store.writeKeys(
        [](IniFile &ini) { ini.writeString(u"Бегущая_строка", u"3", QStringLiteral("Обед")); }));
    // The caption changes on the store update, and the triggered text is the updated one.
    store.update([](ClockSettings &s) { s.desktop.scrollTexts[2] = QStringLiteral("Обед"); });
    EXPECT_EQ(menu.text(QStringLiteral("scroll3")), QStringLiteral("Обед..."));
    menu.trigger(QStringLiteral("scroll3"));
    EXPECT_EQ(desktop.marquee.last(), QStringLiteral("Обед"));
}
