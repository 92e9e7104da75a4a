#pragma once

#include "common/skins/Skin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix {

// A skin file larger than this is left out unread. Sheets are some tens of
// kilobytes, and Qt needs many times a sheet's size to parse it: a 50 MB file
// took 2.3 GB once chosen.
inline constexpr qint64 kMaxSkinFileSize = 1024 * 1024;

// The skins a program can choose from: the built-in ones first, in their fixed
// order, then the *.qss files of the skin folder in file-name order. A folder
// skin whose name is already taken (names compare case-sensitively) is left
// out, so a file cannot replace a built-in skin, and so is anything but a
// regular file of at most kMaxSkinFileSize bytes. Everything is read once, here.
class SkinLibrary
{
public:
    // A missing folder, or an empty path, gives the built-in skins alone.
    explicit SkinLibrary(QString skinFolder);

    QStringList names() const;
    std::optional<Skin> find(const QString &name) const;

    // Files that were left out or read with replaced values, one line each,
    // for the user who wonders why a skin looks wrong or is missing.
    QStringList problems() const { return m_problems; }

    // The folder of delivered and user skins: "skins" beside the program.
    static QString programSkinFolder();

private:
    void add(const QString &path, const QByteArray &bytes);
    void report(const QString &path, const QString &what);

    QList<Skin> m_skins;
    QStringList m_problems;
};

} // namespace vremix
