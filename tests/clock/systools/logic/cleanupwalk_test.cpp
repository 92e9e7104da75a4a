// The cleanups on real files in a temporary tree.
#include "clock/systools/logic/CleanupRules.h"
#include "clock/systools/logic/CleanupWalk.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace vremix;
using namespace Qt::StringLiterals;
using namespace vremix::systools;

namespace {

// A tree under a temporary folder: "home/ivan" is the home folder, the rest
// is what the rules act on. Paths are relative to the root; a trailing "/"
// makes a folder.
class CleanupWalkTest : public ::testing::Test
{
protected:
    // The first restart makes case1, the tree the test starts with.
    void SetUp() override { restart(); }

    // A fresh tree for the next case.
    void restart()
    {
        // Each case gets its own numbered subfolder, so one test can run many cases without
        // clearing anything. The home folder starts with a hidden file and a plain file, so a
        // wrongly emptied home shows up in tree.
        m_root = dir.path() + QStringLiteral("/case") + QString::number(++m_case);
        make({"home/ivan/.profile", "home/ivan/notes.txt"});
    }

    QString root() const { return m_root; }
    QString home() const { return root() + QStringLiteral("/home/ivan"); }
    QString at(const QString &relative) const { return root() + u'/' + relative; }
    // A rule with "%1" for the root.
    QString rule(const char *text) const { return QString::fromUtf8(text).arg(root()); }

    void make(std::initializer_list<const char *> paths)
    {
        for (const char *p : paths) {
            const QString path = at(QString::fromUtf8(p));
            // A path ending in "/" is made as a folder; any other path gets a one-byte file, with
            // its folders made first.
            if (path.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(path));
            } else {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
                test::writeAll(path, QByteArray("x"));
            }
        }
    }
    void link(const char *target, const char *name)
    {
        // Makes name a symbolic link to target, both taken under the root.
        ASSERT_TRUE(QFile::link(at(QString::fromUtf8(target)), at(QString::fromUtf8(name))));
    }

    // Everything under a folder of the root, links not followed, sorted.
    QStringList tree(const char *under = "") const
    {
        QStringList out;
        const QString base = at(QString::fromUtf8(under));
        // Hidden and system entries are listed too. Because FollowSymlinks is not given, a linked
        // folder is listed with " ->" but not entered.
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo &fi = it.fileInfo();
            QString name = QDir(root()).relativeFilePath(fi.filePath());
            if (fi.isSymLink())
                name += QStringLiteral(" ->");
            else if (fi.isDir())
                name += u'/';
            out.append(name);
        }
        // Sorting makes the comparison independent of the order in which the iterator walks.
        out.sort();
        return out;
    }

    QTemporaryDir dir;
    QString m_root;
    int m_case = 0;
};

struct QuickCase
{
    const char *name;
    std::initializer_list<const char *> files;
    const char *rule;
    QStringList after; // the tree except the home folder
    qint64 deleted;
};

// Only masks add to the count. $CLEAR removes even hidden and nested entries but keeps Temp, and
// counts 0. $kills removes Old with its empty subfolder, and counts 0. "*.tmp" deletes a.tmp,
// b.TMP and c.tmp, giving 3, but leaves the folder sub.tmp and what lies in it.
const QuickCase kQuick[] = {
    {"$CLEAR empties the folder and keeps it",
     {"Temp/a.txt", "Temp/sub/b.txt", "Temp/sub/deeper/c", "Temp/.hidden", "Keep/x"},
     "%1/Temp/$CLEAR",
     {u"Keep/"_s, u"Keep/x"_s, u"Temp/"_s},
     0},
    {"$kills removes the folder",
     {"Old/a", "Old/sub/b", "Old/empty/", "Keep/x"},
     "%1/Old$kills",
     {u"Keep/"_s, u"Keep/x"_s},
     0},
    {"a mask deletes its three files and counts them",
     {"TMP/a.tmp", "TMP/b.TMP", "TMP/c.tmp", "TMP/d.txt", "TMP/sub.tmp/e.tmp"},
     "%1/TMP/*.tmp",
     {u"TMP/"_s, u"TMP/d.txt"_s, u"TMP/sub.tmp/"_s, u"TMP/sub.tmp/e.tmp"_s},
     3},
    {"a mask that matches nothing", {"TMP/a.tmp"}, "%1/TMP/*.xyz", {u"TMP/"_s, u"TMP/a.tmp"_s}, 0},
    {"a mask of one name",
     {"TMP/Report.TXT", "TMP/report.txt.bak"},
     "%1/TMP/report.txt",
     {u"TMP/"_s, u"TMP/report.txt.bak"_s},
     1},
    {"the quick cleanup leaves tree rules alone",
     {"Work/a.bak"},
     "%1/Work$sclear bak",
     {u"Work/"_s, u"Work/a.bak"_s},
     0},
    {"a folder that does not exist", {"Keep/x"}, "%1/Nothing$kills", {u"Keep/"_s, u"Keep/x"_s}, 0},
};

} // namespace

TEST_F(CleanupWalkTest, QuickCleanupByRuleKind)
{
    for (const QuickCase &c : kQuick) {
        restart();
        make(c.files);
        CleanupWalk walk(home());
        EXPECT_EQ(walk.quickCleanup({rule(c.rule)}), c.deleted) << c.name;
        QStringList after = tree();
        // Home entries are dropped here and checked on their own by count below.
        after.removeIf([](const QString &p) { return p.startsWith(u"home/"); });
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(tree("home").size(), 3) << c.name; // home/ivan/ and its two files
    }
}

TEST_F(CleanupWalkTest, BigCleanupDeletesTheListedExtensionsInEverySubfolder)
{
    make({"Work/a.bak", "Work/b.tmp", "Work/sub/c.BAK", "Work/sub/deep/d.bak", "Work/sub/deep/e.tm",
          "Work/p", "Work/f.ak", "Work/g.bak.txt", "Work/sub/bak", "Work/bak.d/", "Work/h.",
          "Other/i.bak"});
    CleanupWalk walk(home());
    // The 4 are a.bak, b.tmp, sub/c.BAK and sub/deep/d.bak. Only a name's last extension counts,
    // so g.bak.txt stays. sub/bak, with no dot, and h., with an empty extension, stay too, as does
    // the folder bak.d. Other lies outside Work and keeps its bak.
    EXPECT_EQ(
        walk.deleteTree(at(QStringLiteral("Work")), {QStringLiteral("tmp"), QStringLiteral("bak")}),
        4);
    EXPECT_EQ(tree("Work"),
              (QStringList{u"Work/bak.d/"_s, u"Work/f.ak"_s, u"Work/g.bak.txt"_s, u"Work/h."_s,
                           u"Work/p"_s, u"Work/sub/"_s, u"Work/sub/bak"_s, u"Work/sub/deep/"_s,
                           u"Work/sub/deep/e.tm"_s}));
    EXPECT_EQ(tree("Other"), QStringList{u"Other/i.bak"_s});

    // Through the rule: extensions in any case and separated any way; a rule
    // with no extension deletes nothing.
    make({"Work/j.Old", "Work/sub/k.log", "Work/l.txt"});
    // The first rule lists no extension and deletes nothing. The second deletes j.Old and
    // sub/k.log and leaves l.txt.
    walk.bigCleanup({rule("%1/Work$sclear"), rule("%1/Work$sclear OLD, log;")});
    EXPECT_EQ(tree("Work"),
              (QStringList{u"Work/bak.d/"_s, u"Work/f.ak"_s, u"Work/g.bak.txt"_s, u"Work/h."_s,
                           u"Work/l.txt"_s, u"Work/p"_s, u"Work/sub/"_s, u"Work/sub/bak"_s,
                           u"Work/sub/deep/"_s, u"Work/sub/deep/e.tm"_s}));
    // The big cleanup leaves the other kinds to the quick one.
    walk.bigCleanup({rule("%1/Work$clear"), rule("%1/Work/*.txt")});
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Work/l.txt"))));
}

TEST_F(CleanupWalkTest, LinksAreDeletedButNeverFollowed)
{
    const char *rules[] = {
        "%1/Work$sclear bak txt", "%1/Work$clear", "%1/Work$kills", "%1/Work/*",
        "%1/Link$kills",          "%1/Link$clear", "%1/Link/*.bak", "%1/Link$sclear bak"};
    const QStringList outside = {u"Outside/inner/"_s, u"Outside/inner/x.txt"_s,
                                 u"Outside/keep.bak"_s};
    // Each rule runs through both cleanups on a fresh tree. The tree holds a folder link and a
    // file link from Work into Outside, plus Link, a link to Outside itself. Nothing under Outside
    // may change.
    for (const char *r : rules) {
        restart();
        make({"Outside/keep.bak", "Outside/inner/x.txt", "Work/own.bak"});
        link("Outside", "Work/folder");
        link("Outside/keep.bak", "Work/file.bak");
        link("Outside", "Link");
        CleanupWalk walk(home());
        walk.quickCleanup({rule(r)});
        walk.bigCleanup({rule(r)});
        EXPECT_EQ(tree("Outside"), outside) << r;
    }
    // What goes is the link itself.
    restart();
    make({"Outside/keep.bak", "Work/own.bak"});
    link("Outside", "Work/folder");
    link("Outside/keep.bak", "Work/file.bak");
    link("Outside", "Link");
    CleanupWalk walk(home());
    walk.bigCleanup({rule("%1/Work$sclear bak")});
    // own.bak and the link file.bak match and go, while the file behind the link stays. The folder
    // link is left in place.
    EXPECT_EQ(tree("Work"), QStringList{u"Work/folder ->"_s});
    walk.quickCleanup({rule("%1/Work$clear"), rule("%1/Link$kills")});
    // Emptying Work removes the folder link itself, and $kills on Link removes only the link, so
    // Outside keeps keep.bak.
    EXPECT_TRUE(tree("Work").isEmpty());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Work"))).isDir());
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("Link"))).isSymLink());
    EXPECT_EQ(tree("Outside"), QStringList{u"Outside/keep.bak"_s});
}

TEST_F(CleanupWalkTest, NoRuleActsOnNothingTheRootOrTheHomeFolder)
{
    make({"home/other/a.txt", "home/ivan/tmp/b.tmp", "home/ivan/work/c.bak", "D:\\Old/x"});
    const QStringList before = tree();
    // Each row names nothing, the filesystem root, the home folder, a folder holding it, a path
    // that reaches one of these through "." or "..", or a name that is not absolute. Each must
    // leave the whole tree as it was.
    const char *rules[] = {
        "$clear",
        "$kills",
        " $kills",
        "/$clear",
        "/$kills",
        "/*",
        "//.$kills",
        "/$sclear bak",
        "%1/home/ivan$clear",
        "%1/home/ivan/$kills",
        "%1/home/ivan/.$kills",
        "%1/home/ivan/tmp/..$clear",
        "%1/home/ivan/*",
        "%1/home/ivan$sclear bak tmp",
        // Emptying or removing a folder the home folder lies in.
        "%1/home$kills",
        "%1/home/$clear",
        "%1$clear",
        // Relative names act on nothing, whatever the current folder holds.
        "home$kills",
        "home/ivan/*.txt",
        "D:\\Old$kills",
        "none",
    };
    const QString cwd = QDir::currentPath();
    // With the root as the current folder, a relative name such as "home$kills" would reach a real
    // folder if it were resolved against it. The old folder is set back after the loop.
    ASSERT_TRUE(QDir::setCurrent(root()));
    for (const char *r : rules) {
        CleanupWalk walk(home());
        EXPECT_EQ(walk.quickCleanup({rule(r)}), 0) << r;
        walk.bigCleanup({rule(r)});
        EXPECT_EQ(tree(), before) << r;
    }
    QDir::setCurrent(cwd);
}

TEST_F(CleanupWalkTest, TheHomeFolderInsideAnEmptiedFolderStays)
{
    // The folder named by a path the home folder's own path does not begin with.
    make({"Data/box/ivan/keep.txt", "Data/box/old.txt", "Data/box/sub/x"});
    link("Data", "Alias");
    // The home folder lies in Data/box, but the folder emptied is named through the Alias link, so
    // its path text does not start with the home folder's. old.txt and sub must go while the home
    // folder and its file stay.
    CleanupWalk walk(at(QStringLiteral("Data/box/ivan")));
    walk.emptyFolder(at(QStringLiteral("Alias/box")), true);
    EXPECT_EQ(tree("Data"),
              (QStringList{u"Data/box/"_s, u"Data/box/ivan/"_s, u"Data/box/ivan/keep.txt"_s}));
}

TEST_F(CleanupWalkTest, DefaultRuleMatchesNoLiveTemporaryFile)
{
    // Running programs keep their temporary files in the system folder.
    QTemporaryFile live(QDir::tempPath() + QStringLiteral("/vremix-live-XXXXXX.tmp"));
    ASSERT_TRUE(live.open());
    make({"home/ivan/tmp/old.tmp", "home/ivan/tmp/keep.txt"});
    // The open file lies in the system temporary folder, while the default rule must point under
    // the home folder. So the run deletes old.tmp alone, and the open file remains.
    const CleanupRule def = parseCleanupRule(defaultCleanupRule(home()));
    EXPECT_NE(QDir::cleanPath(def.folder), QDir::cleanPath(QDir::tempPath()));
    EXPECT_TRUE(def.folder.startsWith(home() + u'/'));
    CleanupWalk walk(home());
    EXPECT_EQ(walk.quickCleanup({defaultCleanupRule(home())}), 1);
    EXPECT_TRUE(QFileInfo::exists(live.fileName()));
    EXPECT_EQ(tree("home/ivan/tmp"), QStringList{u"home/ivan/tmp/keep.txt"_s});
}

TEST_F(CleanupWalkTest, AStoppedWalkDeletesNothingMore)
{
    make({"Work/a.bak", "Old/b"});
    // The flag is set before either call, so the walk must delete nothing at all.
    const std::atomic<bool> stop{true};
    CleanupWalk walk(home(), &stop);
    EXPECT_EQ(walk.quickCleanup({rule("%1/Old$kills"), rule("%1/Work/*.bak")}), 0);
    walk.bigCleanup({rule("%1/Work$sclear bak")});
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Work/a.bak"))));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Old/b"))));
}
