/*
 * Carries out the cleanups on the file system through POSIX folder descriptors. quickCleanup and
 * bigCleanup parse each rule and hand it to deleteByMask, emptyFolder or deleteTree. Each of these
 * opens the rule's folder through openRuleFolder, which refuses relative paths, "/", the home
 * folder and, for emptying, the folders above home, and also compares device and inode with the
 * root and home recorded by the constructor. entriesOf lists a folder in full before anything in
 * it is deleted, and emptyAt and treeAt recurse with openat and O_NOFOLLOW down to kMaxDepth. The
 * stop flag is checked before each entry, and failed deletions are skipped.
 */
#include "clock/systools/logic/CleanupWalk.h"

#include "clock/systools/logic/CleanupRules.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vremix::systools {
namespace {

// O_NOFOLLOW makes opening a link fail with ELOOP instead of entering its target, and O_DIRECTORY
// makes a non-folder fail with ENOTDIR; emptyAt and emptyFolder read both errnos.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

unsigned char typeOf(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return DT_DIR;
    if (S_ISLNK(st.st_mode))
        return DT_LNK;
    // Anything that is neither a folder nor a link is treated as a file and unlinked as one.
    return DT_REG;
}

// A rule's folder, opened, with what removing it takes.
struct RuleFolder
{
    // Closes whichever descriptors are open when it goes out of scope, so every early return of
    // its users closes them; copying is deleted so that no descriptor is closed twice.
    int fd = -1;
    int parentFd = -1;
    std::string name;
    bool isLink = false;

    RuleFolder() = default;
    RuleFolder(const RuleFolder &) = delete;
    RuleFolder &operator=(const RuleFolder &) = delete;
    ~RuleFolder()
    {
        if (fd >= 0)
            ::close(fd);
        if (parentFd >= 0)
            ::close(parentFd);
    }
};

} // namespace

CleanupWalk::CleanupWalk(const QString &homeDir, const std::atomic<bool> *stop) : m_stop(stop)
{
    // A home that is not absolute leaves m_home empty, so no path is refused as the home by its
    // name.
    if (homeDir.startsWith(u'/'))
        m_home = QDir::cleanPath(homeDir);
    struct stat st;
    // Home and root are remembered by device and inode, so they are recognised even when a rule
    // reaches them by another path, such as through a link; if a stat fails, that identity stays
    // zero or unknown.
    if (!m_home.isEmpty() && ::stat(QFile::encodeName(m_home).constData(), &st) == 0) {
        m_homeKnown = true;
        m_homeDev = st.st_dev;
        m_homeIno = st.st_ino;
    }
    if (::stat("/", &st) == 0) {
        m_rootDev = st.st_dev;
        m_rootIno = st.st_ino;
    }
}

bool CleanupWalk::isProtected(dev_t dev, ino_t ino) const
{
    return (dev == m_rootDev && ino == m_rootIno) ||
           (m_homeKnown && dev == m_homeDev && ino == m_homeIno);
}

// Returns -1 when the folder is refused or cannot be opened, and -2 when it opens but is the root
// or the home. When only the final openat fails, parentFd stays open and errno is the one from
// openat, which emptyFolder uses to find a link.
int CleanupWalk::openRuleFolder(const QString &folder, Use use, int *parentFd,
                                std::string *name) const
{
    *parentFd = -1;
    // Relative names would act on whatever folder the program runs in.
    if (!folder.startsWith(u'/'))
        return -1;
    const QString clean = QDir::cleanPath(folder);
    // cleanPath folds paths such as "/tmp/.." into "/", which is refused as well.
    if (clean == u"/")
        return -1;
    // With home "/home/u", emptying "/home" is refused, but a mask rule on "/home" is allowed; the
    // added '/' keeps "/ho" from counting as a folder above "/home/u".
    if (!m_home.isEmpty() &&
        (clean == m_home || (use == Use::Empty && m_home.startsWith(clean + u'/'))))
        return -1;
    // For "/tmp", slash is 0, so the parent is "/" and the name is "tmp".
    const qsizetype slash = clean.lastIndexOf(u'/');
    const QByteArray parent =
        QFile::encodeName(slash == 0 ? QStringLiteral("/") : clean.left(slash));
    *name = QFile::encodeName(clean.mid(slash + 1)).toStdString();
    // The path up to the folder is the user's own and may pass links; the
    // folder itself is never a link followed.
    *parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (*parentFd < 0)
        return -1;
    const int fd = ::openat(*parentFd, name->c_str(), kDirFlags);
    if (fd < 0)
        return -1;
    struct stat st;
    // A failed fstat counts as protected too; parentFd is closed and reset so emptyFolder does not
    // look for a link there.
    if (::fstat(fd, &st) != 0 || isProtected(st.st_dev, st.st_ino)) {
        ::close(fd);
        ::close(*parentFd);
        *parentFd = -1;
        return -2;
    }
    return fd;
}

std::vector<CleanupWalk::Entry> CleanupWalk::entriesOf(int dirFd)
{
    std::vector<Entry> entries;
    // The whole list first, then the deletions: removing entries of a folder
    // while reading it may make a reader skip some on some file systems.
    const int own = ::dup(dirFd);
    if (own < 0)
        return entries;
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return entries;
    }
    ::rewinddir(dir);
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        // Where the file system gives no type, it is read without following links; an entry gone
        // meanwhile is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = typeOf(st);
        }
        entries.push_back({n, type});
    }
    ::closedir(dir);
    return entries;
}

void CleanupWalk::emptyAt(int dirFd, int depth)
{
    for (const Entry &e : entriesOf(dirFd)) {
        if (stopped())
            return;
        // Files and links are unlinked directly; a link's target is never touched.
        if (e.type != DT_DIR) {
            ::unlinkat(dirFd, e.name.c_str(), 0);
            continue;
        }
        const int sub = ::openat(dirFd, e.name.c_str(), kDirFlags);
        if (sub < 0) {
            // Swapped for a link (or a file) since it was listed: the link
            // goes, its target stays.
            if (errno == ELOOP || errno == ENOTDIR)
                ::unlinkat(dirFd, e.name.c_str(), 0);
            continue;
        }
        struct stat st;
        // A subfolder that is protected, cannot be stat'ed or lies at kMaxDepth is kept whole. The
        // others are emptied first, and their descriptor is closed before AT_REMOVEDIR; that
        // removal fails without a word if something stayed inside, for example after a stop.
        const bool keep =
            ::fstat(sub, &st) != 0 || isProtected(st.st_dev, st.st_ino) || depth >= kMaxDepth;
        if (!keep)
            emptyAt(sub, depth + 1);
        ::close(sub);
        if (!keep)
            ::unlinkat(dirFd, e.name.c_str(), AT_REMOVEDIR);
    }
}

bool CleanupWalk::hasExtension(const std::string &name, const std::vector<std::string> &extensions)
{
    // Only the part after the last dot counts: "a.tar.GZ" gives "gz", ".bashrc" gives "bashrc",
    // and "name." or a name without a dot matches nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return false;
    const char *ext = name.c_str() + dot + 1;
    const std::size_t len = name.size() - dot - 1;
    char lower[64];
    // The fast path lower-cases up to 64 ASCII bytes in place and compares them bytewise. Other
    // extensions are decoded with the local file-name encoding, lower-cased and compared as UTF-8,
    // the form deleteTree gives the words.
    bool ascii = len <= sizeof lower;
    for (std::size_t i = 0; ascii && i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(ext[i]);
        if (c >= 0x80)
            ascii = false;
        else
            lower[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    if (ascii) {
        for (const std::string &x : extensions) {
            if (x.size() == len && std::memcmp(x.data(), lower, len) == 0)
                return true;
        }
        return false;
    }
    const std::string folded =
        QFile::decodeName(QByteArray(ext, qsizetype(len))).toLower().toUtf8().toStdString();
    for (const std::string &x : extensions) {
        if (x == folded)
            return true;
    }
    return false;
}

qint64 CleanupWalk::treeAt(int dirFd, const std::vector<std::string> &extensions, int depth)
{
    qint64 deleted = 0;
    for (const Entry &e : entriesOf(dirFd)) {
        if (stopped())
            break;
        // Folders are only entered, never removed. Subfolders at kMaxDepth, and those that no
        // longer open as folders, are skipped.
        if (e.type == DT_DIR) {
            if (depth >= kMaxDepth)
                continue;
            const int sub = ::openat(dirFd, e.name.c_str(), kDirFlags);
            if (sub < 0)
                continue;
            deleted += treeAt(sub, extensions, depth + 1);
            ::close(sub);
        } else if (hasExtension(e.name, extensions) && ::unlinkat(dirFd, e.name.c_str(), 0) == 0) {
            ++deleted;
        }
    }
    return deleted;
}

qint64 CleanupWalk::deleteByMask(const QString &folder, const QString &mask)
{
    RuleFolder f;
    f.fd = openRuleFolder(folder, Use::Mask, &f.parentFd, &f.name);
    // The folder is opened before the mask is checked; an empty mask still returns 0, and
    // RuleFolder closes what was opened.
    if (f.fd < 0 || mask.isEmpty())
        return 0;
    qint64 deleted = 0;
    for (const Entry &e : entriesOf(f.fd)) {
        if (stopped())
            break;
        // A folder that matches is no file to delete.
        if (e.type == DT_DIR ||
            !cleanupMaskMatches(mask, QFile::decodeName(QByteArray::fromStdString(e.name))))
            continue;
        if (::unlinkat(f.fd, e.name.c_str(), 0) == 0)
            ++deleted;
    }
    return deleted;
}

void CleanupWalk::emptyFolder(const QString &folder, bool removeSelf)
{
    RuleFolder f;
    f.fd = openRuleFolder(folder, Use::Empty, &f.parentFd, &f.name);
    // This holds when the rule's own name failed to open as a folder with its parent open, that
    // is, it is a link or a file. Only a link is removed; a plain file named by the rule stays,
    // and an emptying rule on a link does nothing.
    if (f.fd == -1 && f.parentFd >= 0 && removeSelf && (errno == ELOOP || errno == ENOTDIR)) {
        // The rule names a link: the link goes, what it points to stays.
        struct stat st;
        if (::fstatat(f.parentFd, f.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            ::unlinkat(f.parentFd, f.name.c_str(), 0);
        return;
    }
    if (f.fd < 0)
        return;
    emptyAt(f.fd, 0);
    // The descriptor is closed and cleared before removal so the destructor does not close it
    // again; after a stop the folder is not empty, so removal is skipped.
    if (removeSelf && !stopped()) {
        ::close(f.fd);
        f.fd = -1;
        ::unlinkat(f.parentFd, f.name.c_str(), AT_REMOVEDIR);
    }
}

qint64 CleanupWalk::deleteTree(const QString &folder, const QStringList &extensions)
{
    std::vector<std::string> words;
    for (const QString &x : extensions) {
        // Words are lower-cased UTF-8, the form hasExtension compares against; empty words are
        // dropped.
        if (!x.isEmpty())
            words.push_back(x.toLower().toUtf8().toStdString());
    }
    RuleFolder f;
    f.fd = openRuleFolder(folder, Use::Tree, &f.parentFd, &f.name);
    // A tree rule without extensions does not walk its folder at all.
    if (f.fd < 0 || words.empty())
        return 0;
    return treeAt(f.fd, words, 0);
}

qint64 CleanupWalk::quickCleanup(const QStringList &rules)
{
    // Only mask deletions are counted; files removed by emptying or removing folders are not.
    qint64 deleted = 0;
    for (const QString &text : rules) {
        if (stopped())
            break;
        const CleanupRule rule = parseCleanupRule(text);
        switch (rule.kind) {
        case CleanupRuleKind::Tree:
            break;
        case CleanupRuleKind::EmptyFolder:
            emptyFolder(rule.folder, false);
            break;
        case CleanupRuleKind::RemoveFolder:
            emptyFolder(rule.folder, true);
            break;
        case CleanupRuleKind::Mask:
            deleted += deleteByMask(rule.folder, rule.mask);
            break;
        }
    }
    return deleted;
}

void CleanupWalk::bigCleanup(const QStringList &rules)
{
    // The counts of deleteTree are dropped, so a big cleanup reports no deletions.
    for (const QString &text : rules) {
        if (stopped())
            break;
        const CleanupRule rule = parseCleanupRule(text);
        if (rule.kind == CleanupRuleKind::Tree)
            deleteTree(rule.folder, rule.extensions);
    }
}

} // namespace vremix::systools
