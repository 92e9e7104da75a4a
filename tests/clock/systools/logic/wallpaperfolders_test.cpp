/*
 * Tests findWallpapers over a temporary tree that mixes JPEG and bitmap names in different cases,
 * a PNG, nested and Cyrillic folders and, in one case, a link back to the root. The expected lists
 * fix the order: subfolders ahead of the folder's own files, depth first, and all JPEG names ahead
 * of all bitmaps. Other tests check the cut at the limit, missing folders and the threaded variant
 * that answers on the caller's thread.
 */
#include "clock/systools/logic/WallpaperFolders.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::systools;

namespace {

class WallpaperFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every file holds "x": the search goes by name, so the contents do not matter. Parent
        // folders are created first so that deep paths can be written.
        for (const char *file : {"top.jpg", "z.bmp", "note.png", "Б/x.jpg", "Б/a/y.JPG",
                                 "Б/a/deep/q.Bmp", "c/w.bmp", "c/v.jpeg", "А/first.jpg"}) {
            const QString path = dir.filePath(QString::fromUtf8(file));
            QDir().mkpath(QFileInfo(path).path());
            test::writeAll(path, "x");
        }
    }
    QString p(const char *relative) const { return dir.filePath(QString::fromUtf8(relative)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(WallpaperFolders, SubfoldersFirstDepthFirstJpegsBeforeBitmaps)
{
    EXPECT_EQ(findWallpapers(dir.path(), true, 1000),
              (QStringList{p("А/first.jpg"), p("Б/a/y.JPG"), p("Б/x.jpg"), p("top.jpg"),
                           p("c/w.bmp"), p("Б/a/deep/q.Bmp"), p("z.bmp")}));
}

TEST_F(WallpaperFolders, WithoutSubfoldersOnlyTheFolderItself)
{
    // Without subfolders only the two pictures at the top level count, and the PNG is left out.
    EXPECT_EQ(findWallpapers(dir.path(), false, 1000), (QStringList{p("top.jpg"), p("z.bmp")}));
}

TEST_F(WallpaperFolders, StopsAtTheLimit)
{
    // The limit cuts the same order from its front, so the first three results are the first three
    // of the full search.
    EXPECT_EQ(findWallpapers(dir.path(), true, 3),
              (QStringList{p("А/first.jpg"), p("Б/a/y.JPG"), p("Б/x.jpg")}));
    EXPECT_EQ(findWallpapers(dir.path(), true, 5).size(), 5);
}

// The link points from a subfolder to the root. The result must stay at the same seven paths with
// no repeats, so the tree is not walked twice.
TEST_F(WallpaperFolders, ALinkBackUpTheTreeIsSearchedOnce)
{
    ASSERT_TRUE(QFile::link(dir.path(), p("c/loop")));
    QStringList found = findWallpapers(dir.path(), true, 1000);
    EXPECT_EQ(found.size(), 7);
    EXPECT_EQ(found.removeDuplicates(), 0);
}

TEST_F(WallpaperFolders, MissingFolderGivesNothing)
{
    EXPECT_TRUE(findWallpapers(p("nowhere"), true, 1000).isEmpty());
    EXPECT_TRUE(findWallpapers(QString(), true, 1000).isEmpty());
}

TEST_F(WallpaperFolders, LaterAnswersOnTheCallersThread)
{
    QObject context;
    QStringList got;
    bool answered = false;
    // The call returns before answering; the callback later runs on the thread that owns context.
    findWallpapersLater(dir.path(), false, 1000, &context, [&](const QStringList &found) {
        got = found;
        answered = QThread::currentThread() == context.thread();
    });
    EXPECT_FALSE(answered);
    QEventLoop loop;
    QTimer poll;
    // Polls every 5 ms and gives up after 10 s, so a callback that never comes fails the test
    // instead of hanging it.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (answered)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(answered);
    EXPECT_EQ(got, (QStringList{p("top.jpg"), p("z.bmp")}));
}
