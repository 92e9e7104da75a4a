// The screen saver's menu items and the window "Выбор заставки, оболочки,
// пути ", on the offscreen platform with a recorded screen saver.
#include "clock/systools/logic/ScreenSaverChoice.h"
#include "clock/systools/ui/ScreenSaver.h"
#include "clock/systools/ui/ScreenSaverWindow.h"
#include "tests/support/UiFixture.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vremix;
using namespace vremix::systools;
using test::findButton;

namespace {

// Builds the ScreenSaver feature on the fixture's context with two recording callbacks. Help
// requests are appended to helpTopics. The file dialog logs its start folder into starts and
// answers with chosen, so an empty chosen plays the part of a cancelled dialog.
class ScreenSaverWindowTest : public test::UiFixture
{
protected:
    void SetUp() override
    {
        loadSettings();
        feature = std::make_unique<ScreenSaver>(
            ctx, tools, [this](int t) { helpTopics << t; },
            [this](QWidget *, const QString &start) {
                starts << start;
                return chosen;
            });
        menu.finishBinding();
    }

    // Opens the window the way a user does, through the menu item, then looks it up by name among
    // the tools. qobject_cast gives null when nothing of that name is there or it is not a
    // ScreenSaverWindow.
    ScreenSaverWindow *open()
    {
        menu.trigger(QStringLiteral("saverShellPath"));
        return qobject_cast<ScreenSaverWindow *>(tools.find(ScreenSaverWindow::windowName()));
    }

    // A button of a group, by the group's title and the button's caption.
    static QPushButton *button(QWidget *w, const QString &group, const QString &caption)
    {
        // Searches every group box of the window and answers from the first whose title matches
        // exactly. It gives null when no title matches, which click then turns into a failed
        // assertion.
        for (QGroupBox *box : w->findChildren<QGroupBox *>()) {
            if (box->title() == group)
                return findButton(box, caption);
        }
        return nullptr;
    }
    static void click(QPushButton *b)
    {
        // ASSERT_TRUE in a void helper ends only this helper, not the calling test, so a missing
        // button is reported and the test carries on to its next check.
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<ScreenSaver> feature;
    QList<int> helpTopics;
    // What the next file dialog returns; the tests change it between clicks to pick a path or,
    // once cleared, to cancel.
    QString chosen;
    // Start folders passed to the dialog, one per click, in order.
    QStringList starts;
};

// Group titles as the window shows them; they are compared exactly, so the trailing space of
// kChoice matters.
const QString kSaver = QStringLiteral("Экранная заставка");
const QString kShell = QStringLiteral("Оболочка Windows");
const QString kPath = QStringLiteral("Windows install path");
const QString kChoice = QStringLiteral("Выбор ");

} // namespace

TEST_F(ScreenSaverWindowTest, TheMenuStartsTheSaverAndOpensTheWindowOnce)
{
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("screenSaver")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("saverShellPath")));
    // The saver item only starts the recorded screen saver; it creates no window.
    menu.trigger(QStringLiteral("screenSaver"));
    EXPECT_EQ(screenSaver.activations, 1);
    EXPECT_EQ(tools.find(ScreenSaverWindow::windowName()), nullptr);

    ScreenSaverWindow *w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // A second trigger gives back the same window instead of making a new one.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Выбор заставки, оболочки, пути "));
}

TEST_F(ScreenSaverWindowTest, GroupsCaptionsAndTooltips)
{
    screenSaver.saver = QStringLiteral("maze");
    screenSaver.shellProgram = QStringLiteral("explorer.exe");
    screenSaver.path = QStringLiteral("/media/cdrom/");
    ScreenSaverWindow *w = open();
    ASSERT_TRUE(w);

    // One expected group. An empty current means the group has no label for its value, and
    // windowsOnly selects the tool tip that the box, its field and each of its buttons must carry.
    struct Group
    {
        QString title;
        QString current; // the title line of the value
        QStringList buttons;
        QLineEdit *field;
        QString shown;
        bool windowsOnly;
    };
    // The saver values set above must appear in the fields; the choice group starts empty.
    const std::vector<Group> groups = {
        {kSaver,
         QStringLiteral("Текущая"),
         {QStringLiteral("Новая"), QStringLiteral("Тест"), QStringLiteral("Настроить"),
          QStringLiteral("Отключить")},
         w->saverField(),
         QStringLiteral("maze"),
         false},
        {kShell,
         QStringLiteral("Текущая"),
         {QStringLiteral("Новая"), QStringLiteral("Explorer")},
         w->shellField(),
         QStringLiteral("explorer.exe"),
         true},
        {kPath,
         QStringLiteral("Текущий"),
         {QStringLiteral("Новый ")},
         w->pathField(),
         QStringLiteral("/media/cdrom/"),
         true},
        {kChoice,
         QString(),
         {QStringLiteral("Выбрать"), QStringLiteral("Help")},
         w->choiceField(),
         QString(),
         false},
    };
    // All four groups, in the order findChildren reports them.
    QStringList titles;
    for (QGroupBox *box : w->findChildren<QGroupBox *>())
        titles << box->title();
    EXPECT_EQ(titles, (QStringList{kSaver, kShell, kPath, kChoice}));

    for (const Group &g : groups) {
        SCOPED_TRACE(g.title.toStdString());
        QGroupBox *box = nullptr;
        // Keeps the last box whose title matches, so a duplicated title would pick the later box.
        for (QGroupBox *b : w->findChildren<QGroupBox *>())
            box = b->title() == g.title ? b : box;
        ASSERT_TRUE(box);
        QStringList captions;
        for (QPushButton *b : box->findChildren<QPushButton *>())
            captions << b->text();
        EXPECT_EQ(captions, g.buttons);
        ASSERT_TRUE(g.field);
        EXPECT_EQ(g.field->parentWidget(), box);
        EXPECT_EQ(g.field->text(), g.shown);
        // Groups that have a current value show it read-only, under a label whose buddy is the
        // field.
        if (!g.current.isEmpty()) {
            EXPECT_TRUE(g.field->isReadOnly());
            QLabel *label = box->findChild<QLabel *>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), g.current);
            EXPECT_EQ(label->buddy(), g.field);
        }
        // Only the shell and the path say that they change nothing here.
        const QString tip = g.windowsOnly ? windowsOnlyToolTip() : QString();
        EXPECT_EQ(box->toolTip(), tip);
        EXPECT_EQ(g.field->toolTip(), tip);
        for (QPushButton *b : box->findChildren<QPushButton *>())
            EXPECT_EQ(b->toolTip(), tip) << b->text().toStdString();
    }
    EXPECT_TRUE(windowsOnlyToolTip().contains(QStringLiteral("только в Windows")));
}

TEST_F(ScreenSaverWindowTest, TheButtonsWriteWhatTheChoiceHolds)
{
    ScreenSaverWindow *w = open();
    ASSERT_TRUE(w);
    // The folder must exist on disk, because the second dialog starts there only while it does.
    QDir(dir.path()).mkpath(QStringLiteral("my savers"));
    const QString marble = dir.filePath(QStringLiteral("my savers/marble"));
    // First pick: the field is still empty, so the dialog starts at an empty folder, and the field
    // then takes marble.
    chosen = marble;
    click(button(w, kChoice, QStringLiteral("Выбрать")));
    EXPECT_EQ(w->choiceField()->text(), chosen);
    // A cancelled dialog leaves the choice; the next one starts at its
    // folder, while that exists.
    chosen.clear();
    click(button(w, kChoice, QStringLiteral("Выбрать")));
    EXPECT_EQ(w->choiceField()->text(), marble);
    // A folder that does not exist gives an empty start, the third entry of starts.
    w->choiceField()->setText(QStringLiteral("/no such folder/x"));
    click(button(w, kChoice, QStringLiteral("Выбрать")));
    EXPECT_EQ(starts,
              (QStringList{QString(), dir.filePath(QStringLiteral("my savers")), QString()}));
    // This fourth pick is what the buttons below write; its start folder is not checked.
    chosen = QStringLiteral("/opt/my savers/marble");
    click(button(w, kChoice, QStringLiteral("Выбрать")));

    click(button(w, kSaver, QStringLiteral("Новая")));
    EXPECT_EQ(w->saverField()->text(), QStringLiteral("/opt/my savers/marble"));
    click(button(w, kSaver, QStringLiteral("Отключить")));
    // Disabling shows none in the field, while the record of the write reads saver off.
    EXPECT_EQ(w->saverField()->text(), QStringLiteral("none"));
    click(button(w, kShell, QStringLiteral("Новая")));
    EXPECT_EQ(w->shellField()->text(), QStringLiteral("/opt/my savers/marble"));
    click(button(w, kShell, QStringLiteral("Explorer")));
    EXPECT_EQ(w->shellField()->text(), QStringLiteral("explorer.exe"));
    // The path is written as its folder, and the shown one stays until the
    // window shows the values again.
    click(button(w, kPath, QStringLiteral("Новый ")));
    EXPECT_EQ(w->pathField()->text(), QString());
    w->showValues();
    // showValues reads the recorded path again, and it is now the folder of the choice, with its
    // trailing slash.
    EXPECT_EQ(w->pathField()->text(), QStringLiteral("/opt/my savers/"));

    // One record per successful write, in click order; picks in the choice group write nothing.
    EXPECT_EQ(screenSaver.written, (QStringList{QStringLiteral("saver /opt/my savers/marble"),
                                                QStringLiteral("saver off"),
                                                QStringLiteral("shell /opt/my savers/marble"),
                                                QStringLiteral("shell explorer.exe"),
                                                QStringLiteral("path /opt/my savers/")}));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Help hands its topic to the help callback exactly once.
    click(button(w, kChoice, QStringLiteral("Help")));
    EXPECT_EQ(helpTopics, QList<int>{11});
}

TEST_F(ScreenSaverWindowTest, AWriteThatFailsIsReportedAndTheValuesStay)
{
    screenSaver.saver = QStringLiteral("maze");
    ScreenSaverWindow *w = open();
    ASSERT_TRUE(w);
    // Writes fail only from here on, so the window opened showing maze for the saver and Нету for
    // the never-set shell.
    screenSaver.writable = false;
    w->choiceField()->setText(QStringLiteral("/opt/x"));
    for (const auto &[group, caption] :
         std::vector<std::pair<QString, QString>>{{kSaver, QStringLiteral("Новая")},
                                                  {kSaver, QStringLiteral("Отключить")},
                                                  {kShell, QStringLiteral("Explorer")},
                                                  {kPath, QStringLiteral("Новый ")}}) {
        SCOPED_TRACE(caption.toStdString());
        // Cleared on each pass, so each button is seen to raise exactly one error message.
        prompts.messages.clear();
        click(button(w, group, caption));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        // After a failed write, the fields keep the values shown when the window opened.
        EXPECT_EQ(w->saverField()->text(), QStringLiteral("maze"));
        EXPECT_EQ(w->shellField()->text(), QStringLiteral("Нету"));
    }
}

TEST_F(ScreenSaverWindowTest, TestAndSettingsReachTheDesktopsSaver)
{
    ScreenSaverWindow *w = open();
    ASSERT_TRUE(w);
    // Тест starts the recorded saver once, without opening its settings.
    click(button(w, kSaver, QStringLiteral("Тест")));
    EXPECT_EQ(screenSaver.activations, 1);

    QPushButton *settings = button(w, kSaver, QStringLiteral("Настроить"));
    click(settings);
    EXPECT_EQ(screenSaver.configurations, 1);
    // While the settings program runs its button waits; the window does not.
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_TRUE(button(w, kSaver, QStringLiteral("Отключить"))->isEnabled());
    screenSaver.saver = QStringLiteral("qix"); // chosen in the settings program
    // endSettings() ends the settings run; the window then rereads the saver and shows qix.
    screenSaver.endSettings();
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(w->saverField()->text(), QStringLiteral("qix"));
    // None to run: the button comes back, the values stay.
    click(settings);
    screenSaver.saver = QStringLiteral("maze");
    // endSettings(false) is the run that had nothing to start. The button is enabled again, but
    // the fields are not reread, so qix stays even though the saver is now maze.
    screenSaver.endSettings(false);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(w->saverField()->text(), QStringLiteral("qix"));
}

// Has no members of its own, so each test makes its feature itself after changing the fixture's
// context.
class ScreenSaverMenuTest : public test::UiFixture
{
};

TEST_F(ScreenSaverMenuTest, WithoutAScreenSaverTheItemsStayGreyed)
{
    // With no screen saver on the platform, both items stay disabled and carry the tool tip
    // MenuBinder gives to items that were not built.
    ctx.platform.screenSaver = nullptr;
    // This constructor takes only the help callback; no file dialog is needed when nothing can
    // open.
    ScreenSaver feature(ctx, tools, [](int) {});
    menu.finishBinding();
    for (const char *id : {"screenSaver", "saverShellPath"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(menu.isEnabled(QString::fromLatin1(id)));
        EXPECT_EQ(menu.toolTip(QString::fromLatin1(id)), clock::MenuBinder::notBuiltToolTip());
    }
}
