// The window "Настройка чистки" from the clock's menu, on the offscreen platform.
#include "clock/systools/logic/Cleanup.h"
#include "clock/systools/ui/CleanupSettings.h"
#include "clock/systools/ui/CleanupSettingsWindow.h"
#include "common/IniFile.h"
#include "tests/support/UiFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace vremix;
using namespace Qt::StringLiterals;
using namespace vremix::systools;
using test::findButton;

namespace {

// Drives the cleanup settings window on the offscreen platform, opening it through its menu action
// as a user would.
class CleanupSettingsTest : public test::UiFixture
{
protected:
    // Builds the Cleanup and the feature only on the first call, and only then loads the settings,
    // so later calls ignore their argument. Each call triggers the menu action and looks the
    // window up by name; the cast gives null if the window is not found.
    CleanupSettingsWindow *open(const QString &settings = QString())
    {
        if (!cleanup) {
            loadSettings(settings);
            cleanup = std::make_unique<Cleanup>(ctx, home());
            feature = std::make_unique<CleanupSettings>(ctx, tools, *cleanup,
                                                        [this](int t) { helpTopics << t; });
        }
        menu.trigger(QStringLiteral("cleanupSettings"));
        return qobject_cast<CleanupSettingsWindow *>(
            tools.find(CleanupSettingsWindow::windowName()));
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    static QStringList shown(const CleanupSettingsWindow *w)
    {
        QStringList out;
        for (int i = 0; i < w->ruleList()->count(); ++i)
            out << w->ruleList()->item(i)->text();
        return out;
    }
    // Types the text key by key with focus set, so the window sees edits as a user makes them and
    // not a programmatic setText.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Reads the file afresh each time, so the checks see what closing the window wrote.
    IniFile file() const { return IniFile(settingsFile()); }

    QList<int> helpTopics;
    std::unique_ptr<Cleanup> cleanup;
    std::unique_ptr<CleanupSettings> feature;
};

} // namespace

TEST_F(CleanupSettingsTest, WithoutTheSectionOffersTheTmpFolderOfHomeAndStoresIt)
{
    CleanupSettingsWindow *w = open(QStringLiteral("[Настройки]\r\nСигнал_в_половину=1\r\n"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Настройка чистки"));
    EXPECT_TRUE(w->isVisible());
    // With no cleanup section, the window offers a single rule under the home folder.
    EXPECT_EQ(shown(w), QStringList{home() + QStringLiteral("/tmp/*.tmp")});
    // The captions must match exactly, including the trailing space after "Добавить".
    for (const char *caption : {"Добавить ", "Удалить", "Help"})
        EXPECT_TRUE(findButton(w, QString::fromUtf8(caption))) << caption;
    auto *stats = w->findChild<QGroupBox *>(QStringLiteral("statistics"));
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->title(), QStringLiteral("Статистика"));
    EXPECT_EQ(w->runsLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->deletedLabel()->text(), QStringLiteral("0"));

    w->close();
    // Closing stores the offered rule even though the user changed nothing.
    EXPECT_EQ(readCleanupRules(file()), QStringList{home() + QStringLiteral("/tmp/*.tmp")});
    // The settings window's other keys are left as they were.
    EXPECT_EQ(file().readInteger(u"Настройки", u"Сигнал_в_половину", 0), 1);
}

TEST_F(CleanupSettingsTest, TheSelectedRuleFollowsTheBoxAsItIsTyped)
{
    // Three rules under Count, plus the run and deleted-file counters that the statistics box
    // shows.
    CleanupSettingsWindow *w = open(QStringLiteral("[Чистка]\r\nCount=3\r\n1=/a/*.tmp\r\n"
                                                   "2=/b$clear\r\n3=/c$kills\r\nЗапусков=5\r\n"
                                                   "Удалено_файлов=17\r\n"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->runsLabel()->text(), QStringLiteral("5"));
    EXPECT_EQ(w->deletedLabel()->text(), QStringLiteral("17"));
    QListWidget *list = w->ruleList();
    QLineEdit *edit = w->ruleEdit();

    // Selecting a rule copies it into the box; typing over the box then rewrites that list item as
    // each key is typed.
    list->setCurrentRow(1);
    EXPECT_EQ(edit->text(), QStringLiteral("/b$clear"));
    edit->selectAll();
    type(edit, QStringLiteral("/home/ivan/Temp$clear"));
    EXPECT_EQ(shown(w), (QStringList{u"/a/*.tmp"_s, u"/home/ivan/Temp$clear"_s, u"/c$kills"_s}));

    // Adding appends a "-" placeholder at the end without moving the selection.
    findButton(w, QStringLiteral("Добавить "))->click();
    EXPECT_EQ(shown(w).last(), QStringLiteral("-"));
    EXPECT_EQ(list->currentRow(), 1); // adding keeps the selection

    // "Удалить" blanks and removes the selected rule; nothing is selected after.
    list->setCurrentRow(0);
    findButton(w, QStringLiteral("Удалить"))->click();
    EXPECT_EQ(shown(w), (QStringList{u"/home/ivan/Temp$clear"_s, u"/c$kills"_s, u"-"_s}));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(list->currentRow(), -1);
    // With nothing selected, the box and "Удалить" change no rule.
    type(edit, QStringLiteral("/x"));
    findButton(w, QStringLiteral("Удалить"))->click();
    EXPECT_EQ(shown(w), (QStringList{u"/home/ivan/Temp$clear"_s, u"/c$kills"_s, u"-"_s}));

    // Help opens topic 15 through the callback.
    findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{15});

    w->close();
    const IniFile ini = file();
    EXPECT_EQ(readCleanupRules(ini),
              (QStringList{u"/home/ivan/Temp$clear"_s, u"/c$kills"_s, u"-"_s}));
    // The counters read from the file keep their values after the rules are saved.
    EXPECT_EQ(readCleanupCounters(ini).runs, 5);
}

TEST_F(CleanupSettingsTest, OpensOnceAndShowsTheCountersOfACleanupThatEnds)
{
    QDir().mkpath(dir.filePath(QStringLiteral("TMP")));
    test::writeAll(dir.filePath(QStringLiteral("TMP/a.tmp")), "x");
    // One rule matching a single temporary file, so that a real cleanup run has exactly one file
    // to delete.
    CleanupSettingsWindow *w = open(QStringLiteral("[Чистка]\r\nCount=1\r\n1=") + dir.path() +
                                    QStringLiteral("/TMP/*.tmp\r\n"));
    ASSERT_TRUE(w);
    // A second open returns the same window rather than a new one.
    EXPECT_EQ(open(), w);
    QSignalSpy spy(cleanup.get(), &Cleanup::finished);
    menu.trigger(QStringLiteral("cleanup"));
    // Waits up to 10 s for the cleanup to finish; the open window's counters must update without
    // reopening.
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(w->runsLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->deletedLabel()->text(), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("TMP/a.tmp"))));
    w->close();
    EXPECT_EQ(readCleanupCounters(file()).deleted, 1);
}
