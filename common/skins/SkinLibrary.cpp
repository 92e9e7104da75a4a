#include "common/skins/SkinLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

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

} // namespace

SkinLibrary::SkinLibrary(QString skinFolder)
{
    static const bool resourcesReady = (initBuiltinSkinResources(), true);
    Q_UNUSED(resourcesReady);

    for (const char *path : kBuiltinFiles)
        add(QString::fromLatin1(path));

    // An empty path would make QDir read the current folder.
    if (skinFolder.isEmpty())
        return;
    const QDir folder(std::move(skinFolder));
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        add(file.filePath());
}

void SkinLibrary::add(const QString &path)
{
    auto report = [this, &path](const QString &what) {
        const QString line = path % u": " % what;
        qCWarning(lcSkins).noquote() << line;
        m_problems.append(line);
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("cannot be read: ") % file.errorString());
        return;
    }
    QStringList problems;
    std::optional<Skin> skin =
        parseSkinFile(file.readAll(), QFileInfo(path).completeBaseName(), &problems);
    for (const QString &p : std::as_const(problems))
        report(p);
    if (!skin)
        return;
    if (find(skin->name)) {
        report(QStringLiteral("the name \"%1\" is already taken").arg(skin->name));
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
