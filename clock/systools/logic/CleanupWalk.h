#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vremix::systools {

// The deletions of the cleanups, on the files themselves. Folders are walked
// through open folder descriptors and entered without following links, so a
// folder swapped for a symbolic link mid-walk cannot lead a deletion
// elsewhere, and a link is deleted itself, never its target. A rule's folder
// must be an absolute path; an empty or relative one (a rule written for
// Windows such as "D:\Old$kills"), "/" and the home folder are never acted
// on, and neither is a folder the home folder lies in when it would be
// emptied or removed. What cannot be deleted is passed over without a word.
class CleanupWalk
{
public:
    // `stop`, when given, ends the walk early once it turns true.
    explicit CleanupWalk(const QString &homeDir, const std::atomic<bool> *stop = nullptr);

    // The quick cleanup: mask rules, folder emptying and removal; tree rules
    // are left to the big one. Returns how many files mask rules deleted.
    qint64 quickCleanup(const QStringList &rules);
    // The big cleanup: the tree rules only.
    void bigCleanup(const QStringList &rules);

    // The entries of `folder` (not folders) whose names match `mask`;
    // returns how many were deleted.
    qint64 deleteByMask(const QString &folder, const QString &mask);
    // Everything inside `folder`, and with `removeSelf` the folder too.
    void emptyFolder(const QString &folder, bool removeSelf);
    // Files of the listed extensions (lower case, no dot) in `folder` and
    // all its subfolders; returns how many were deleted.
    qint64 deleteTree(const QString &folder, const QStringList &extensions);

    // Folders below this depth are passed over: deeper is no tree a person
    // made, and the walk holds one descriptor per level.
    static constexpr int kMaxDepth = 512;

private:
    struct Entry
    {
        std::string name;
        unsigned char type; // DT_* of <dirent.h>, never DT_UNKNOWN
    };
    enum class Use
    {
        Mask,
        Empty,
        Tree
    };

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    // The open folder of a rule, or -1; `parentFd` and `name` for removing it.
    int openRuleFolder(const QString &folder, Use use, int *parentFd, std::string *name) const;
    bool isProtected(dev_t dev, ino_t ino) const;
    // The entries of an open folder (the descriptor stays open).
    static std::vector<Entry> entriesOf(int dirFd);
    void emptyAt(int dirFd, int depth);
    // `extensions`: UTF-8 of the lower-cased words.
    qint64 treeAt(int dirFd, const std::vector<std::string> &extensions, int depth);
    static bool hasExtension(const std::string &name, const std::vector<std::string> &extensions);

    QString m_home; // clean, absolute, or empty
    bool m_homeKnown = false;
    dev_t m_homeDev = 0;
    ino_t m_homeIno = 0;
    dev_t m_rootDev = 0;
    ino_t m_rootIno = 0;
    const std::atomic<bool> *m_stop;
};

} // namespace vremix::systools
