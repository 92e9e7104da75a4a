#include "common/skins/SkinLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The built-in sheets live in this static library's resources, whose
// registration the linker would drop unless something refers to it.
static void initBuiltinSkinResources()
{
    Q_INIT_RESOURCE(skins);
}

namespace vremix {
namespace {

Q_LOGGING_CATEGORY(lcSkins, "vremix.skins")

// In the order the skin list shows them; Pulsar is the default skin.
constexpr const char *kBuiltinFiles[] = {
    ":/vremix/skins/pulsar.qss",
    ":/vremix/skins/macos.qss",
    ":/vremix/skins/macos2.qss",
};

// A file of the skin folder: only a regular file of at most kMaxSkinFileSize
// bytes is read. It is opened without waiting, so a FIFO or a device named
// *.qss cannot hold the program up, and checked once open, so it cannot be
// swapped in between. Else tells why in whyNot.
std::optional<QByteArray> readFolderFile(const QString &path, QString &whyNot)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        whyNot = QStringLiteral("cannot be read: ") % qt_error_string(errno);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        whyNot = QStringLiteral("cannot be read: ") % file.errorString();
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        whyNot = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&whyNot] {
        whyNot = QStringLiteral("larger than a skin may be (%1 bytes)").arg(kMaxSkinFileSize);
    };
    if (info.st_size > kMaxSkinFileSize) {
        tooLarge();
        return std::nullopt;
    }
    // The file may have grown since; read no more than one byte over the bound.
    QByteArray bytes = file.read(kMaxSkinFileSize + 1);
    if (bytes.size() > kMaxSkinFileSize) {
        tooLarge();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

SkinLibrary::SkinLibrary(QString skinFolder)
{
    static const bool resourcesReady = (initBuiltinSkinResources(), true);
    Q_UNUSED(resourcesReady);

    for (const char *name : kBuiltinFiles) {
        const QString path = QString::fromLatin1(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            report(path, QStringLiteral("cannot be read: ") % file.errorString());
            continue;
        }
        add(path, file.readAll());
    }

    // An empty path would make QDir read the current folder.
    if (skinFolder.isEmpty())
        return;
    const QDir folder(std::move(skinFolder));
    // FIFOs, sockets and devices are listed too, so that leaving them out is told.
    // The suffix is matched here rather than by a name filter, which would
    // compile a regular expression (and map PCRE) in every clock's start.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".qss"), Qt::CaseInsensitive))
            continue;
        const QString path = file.filePath();
        QString whyNot;
        if (const std::optional<QByteArray> bytes = readFolderFile(path, whyNot))
            add(path, *bytes);
        else
            report(path, whyNot);
    }
}

void SkinLibrary::report(const QString &path, const QString &what)
{
    const QString line = path % u": " % what;
    qCWarning(lcSkins).noquote() << line;
    m_problems.append(line);
}

void SkinLibrary::add(const QString &path, const QByteArray &bytes)
{
    QStringList problems;
    std::optional<Skin> skin = parseSkinFile(bytes, QFileInfo(path).completeBaseName(), &problems);
    for (const QString &p : std::as_const(problems))
        report(path, p);
    if (!skin)
        return;
    if (find(skin->name)) {
        report(path, QStringLiteral("the name \"%1\" is already taken").arg(skin->name));
        return;
    }
    m_skins.append(std::move(*skin));
}

QStringList SkinLibrary::names() const
{
    QStringList out;
    out.reserve(m_skins.size());
    for (const Skin &s : m_skins)
        out.append(s.name);
    return out;
}

std::optional<Skin> SkinLibrary::find(const QString &name) const
{
    for (const Skin &s : m_skins) {
        if (s.name == name)
            return s;
    }
    return std::nullopt;
}

QString SkinLibrary::programSkinFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/skins");
}

} // namespace vremix
