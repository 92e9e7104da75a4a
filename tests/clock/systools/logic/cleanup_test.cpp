// "Чистка" and "Большая чистка" from the clock's menu: off the GUI thread,
// one at a time, the counters written when each ends.
#include "clock/systools/logic/Cleanup.h"
#include "common/IniFile.h"
#include "tests/support/FeatureFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace vremix;
using namespace Qt::StringLiterals;
using namespace vremix::systools;

namespace {

// Each test builds its own Cleanup with start and drives it only through the fixture's menu
// commands. The feature member keeps that object alive so waitFor can watch its finished signal.
class CleanupTest : public test::FeatureFixture
{
protected:
    Cleanup &start(const QString &settings)
    {
        loadSettings(QString(settings).replace(QStringLiteral("%1"), dir.path()));
        QDir().mkpath(home());
        feature = std::make_unique<Cleanup>(ctx, home());
        return *feature;
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    // Each path is relative to the temporary folder and gets a one-byte file, with its parent
    // folders made first.
    void make(std::initializer_list<const char *> files)
    {
        for (const char *f : files) {
            const QString path = dir.filePath(QString::fromUtf8(f));
            QDir().mkpath(QFileInfo(path).path());
            test::writeAll(path, QByteArray("x"));
        }
    }
    bool exists(const char *relative) const
    {
        return QFileInfo::exists(dir.filePath(QString::fromUtf8(relative)));
    }
    // Waits for `n` cleanups to end.
    void waitFor(int n)
    {
        QSignalSpy spy(feature.get(), &Cleanup::finished);
        // This loops because one wait can return after a single finished signal while two runs may
        // be queued. Each wait fails the test after ten seconds without a signal.
        while (spy.size() < n)
            ASSERT_TRUE(spy.wait(10000));
    }
    // The settings file is reread on each call, so this shows only what a finished run has written
    // to disk.
    CleanupCounters counters() const { return readCleanupCounters(IniFile(settingsFile())); }

    std::unique_ptr<Cleanup> feature;
};

// Three rules: a mask on TMP, a folder removal of Old and a tree rule for bak files in Work. The
// counters start at 10 runs and 20 deleted files so that every increment can be seen.
const QString kRules =
    QStringLiteral("[Чистка]\r\nCount=3\r\n1=%1/TMP/*.tmp\r\n2=%1/Old$kills\r\n"
                   "3=%1/Work$sclear bak\r\nЗапусков=10\r\nУдалено_файлов=20\r\n");

} // namespace

TEST_F(CleanupTest, QuickCleanupRunsOffTheGuiThreadAndCountsWhenItEnds)
{
    make({"TMP/a.tmp", "TMP/b.tmp", "TMP/c.TMP", "TMP/d.txt", "Old/x", "Work/w.bak"});
    Cleanup &c = start(kRules);
    menu.trigger(QStringLiteral("cleanup"));
    // The menu's command returns at once; the counters wait for the end.
    EXPECT_TRUE(c.isBusy());
    EXPECT_EQ(counters().runs, 10);
    waitFor(1);
    EXPECT_FALSE(c.isBusy());
    EXPECT_EQ(counters().runs, 11);
    // 20 plus the three files the mask matches gives 23; c.TMP is included because masks ignore
    // case. Removing Old adds nothing to the count.
    EXPECT_EQ(counters().deleted, 23);
    EXPECT_FALSE(exists("TMP/a.tmp"));
    EXPECT_TRUE(exists("TMP/d.txt"));
    EXPECT_FALSE(exists("Old"));
    EXPECT_TRUE(exists("Work/w.bak"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CleanupTest, BigCleanupCountsOnlyTheRun)
{
    make({"TMP/a.tmp", "Work/w.bak", "Work/sub/v.bak", "Work/keep.txt"});
    start(kRules);
    menu.trigger(QStringLiteral("bigCleanup"));
    waitFor(1);
    EXPECT_EQ(counters().runs, 11);
    // Work's bak files go, yet the deleted count stays at 20. The mask on TMP is left for the
    // quick cleanup.
    EXPECT_EQ(counters().deleted, 20);
    EXPECT_FALSE(exists("Work/w.bak"));
    EXPECT_FALSE(exists("Work/sub/v.bak"));
    EXPECT_TRUE(exists("Work/keep.txt"));
    EXPECT_TRUE(exists("TMP/a.tmp"));
}

TEST_F(CleanupTest, CleanupsAskedForTogetherRunOneAfterAnotherAndLoseNoCount)
{
    make({"TMP/a.tmp", "Work/w.bak"});
    Cleanup &c = start(kRules);
    menu.trigger(QStringLiteral("cleanup"));
    menu.trigger(QStringLiteral("bigCleanup"));
    // Asked for again before its turn: it runs once.
    menu.trigger(QStringLiteral("bigCleanup"));
    // Three triggers give two runs, so runs go from 10 to 12. Only TMP/a.tmp adds to the deleted
    // count, giving 21.
    waitFor(2);
    EXPECT_FALSE(c.isBusy());
    EXPECT_EQ(counters().runs, 12);
    EXPECT_EQ(counters().deleted, 21);
    EXPECT_FALSE(exists("Work/w.bak"));
    // Keys another window wrote meanwhile stay.
    ASSERT_TRUE(store.writeKeys([](IniFile &ini) { ini.writeString(u"Чистка", u"1", u"-"_s); }));
    menu.trigger(QStringLiteral("cleanup"));
    waitFor(1);
    EXPECT_EQ(counters().runs, 13);
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Чистка", u"1", QString()), QStringLiteral("-"));
}

TEST_F(CleanupTest, WithoutTheSectionBothOnlyCountTheRun)
{
    make({"home/tmp/a.tmp"});
    start(QStringLiteral("[Настройки]\r\nСигнал_в_половину=1\r\n"));
    menu.trigger(QStringLiteral("cleanup"));
    menu.trigger(QStringLiteral("bigCleanup"));
    waitFor(2);
    // Each of the two runs counts itself, starting from zero, though no rule exists to delete
    // anything.
    EXPECT_EQ(counters().runs, 2);
    EXPECT_EQ(counters().deleted, 0);
    // The window's default rule is no rule of the cleanups.
    EXPECT_TRUE(exists("home/tmp/a.tmp"));
}

TEST_F(CleanupTest, CountersStopAtTheTop)
{
    make({"TMP/a.tmp", "TMP/b.tmp", "TMP/c.tmp"});
    start(QStringLiteral("[Чистка]\r\nCount=1\r\n1=%1/TMP/*.tmp\r\nЗапусков=32767\r\n"
                         "Удалено_файлов=32766\r\n"));
    menu.trigger(QStringLiteral("cleanup"));
    waitFor(1);
    // Runs already at 32767 stay there, and 32766 plus the three deleted files stops at 32767.
    EXPECT_EQ(counters().runs, 32767);
    EXPECT_EQ(counters().deleted, 32767);
}
