/*
 * Maps the wallpaper changer's settings and picture list to and from the "Настройки" and "Список"
 * sections of an IniFile. It also picks the next list index, classifies a picture by its extension
 * and sizes it to the screen width. On reading, the count, last index and placement are clamped to
 * a 16-bit range, while the interval and the flags are taken as stored.
 */
#include "clock/systools/logic/WallpaperList.h"

#include "common/IniFile.h"

#include <algorithm>

namespace vremix::systools {

namespace {

using namespace wallpaperkeys;

// A missing key reads as 0, and the result is clamped to lowest..kMaxWallpapers. "Всего" thus
// stays in 0..32767, and "Последнии" and "Позиция" in -32768..32767.
int readSmall(const IniFile &ini, QStringView key, int lowest)
{
    return std::clamp(ini.readInteger(settings, key, 0), lowest, kMaxWallpapers);
}

} // namespace

WallpaperSettings readWallpaperSettings(const IniFile &ini)
{
    WallpaperSettings s;
    s.total = readSmall(ini, u"Всего", 0);
    s.last = readSmall(ini, u"Последнии", -kMaxWallpapers - 1);
    s.placement = readSmall(ini, u"Позиция", -kMaxWallpapers - 1);
    // The interval is not clamped: any stored integer is taken, and 100000 when the key is
    // missing.
    s.intervalMs = ini.readInteger(settings, u"Интервал", 100000);
    s.atStart = ini.readBool(settings, u"При_старте", false);
    s.activeFolder = ini.readBool(settings, u"Активная_папка", false);
    s.inOrder = ini.readBool(settings, u"Порядок", false);
    s.keepSize = ini.readBool(settings, u"Неизменять", false);
    s.autoChange = ini.readBool(settings, u"Автосмена", false);
    s.folder = ini.readString(settings, u"Папка", QString());
    return s;
}

void writeWallpaperSettings(IniFile &ini, const WallpaperSettings &s)
{
    ini.writeInteger(settings, u"Всего", s.total);
    ini.writeInteger(settings, u"Последнии", s.last);
    ini.writeInteger(settings, u"Позиция", s.placement);
    ini.writeInteger(settings, u"Интервал", s.intervalMs);
    ini.writeBool(settings, u"При_старте", s.atStart);
    ini.writeBool(settings, u"Активная_папка", s.activeFolder);
    ini.writeBool(settings, u"Порядок", s.inOrder);
    ini.writeBool(settings, u"Автосмена", s.autoChange);
    ini.writeBool(settings, u"Неизменять", s.keepSize);
    ini.writeString(settings, u"Папка", s.folder);
}

QString wallpaperEntry(const IniFile &ini, int index)
{
    return ini.readString(list, QString::number(index), QStringLiteral("none"));
}

QStringList readWallpaperList(const IniFile &ini, int total)
{
    QStringList entries;
    // A negative total gives an empty list. Entries are keyed by their index written as decimal
    // text.
    total = std::clamp(total, 0, kMaxWallpapers);
    entries.reserve(total);
    for (int i = 0; i < total; ++i)
        entries.append(ini.readString(list, QString::number(i), QStringLiteral("Нет")));
    return entries;
}

int writeWallpaperList(IniFile &ini, const QStringList &entries)
{
    // The section is cleared first so that entries of an older, longer list beyond the new count
    // do not remain.
    ini.eraseSection(list);
    const int count = int(std::min<qsizetype>(entries.size(), kMaxWallpapers));
    ini.writeInteger(settings, u"Всего", count);
    for (int i = 0; i < count; ++i)
        ini.writeString(list, QString::number(i), entries[i]);
    return count;
}

int nextWallpaperIndex(const WallpaperSettings &s, const std::function<int(int)> &random)
{
    if (s.inOrder) {
        // A "Последнии" typed below zero starts the list again.
        const int next = std::max(s.last, -1) + 1;
        return next >= s.total ? 0 : next;
    }
    // The random value is clamped, so a generator that returns something outside 0..n-1 still
    // yields a valid index.
    return s.total > 0 ? std::clamp(random(s.total), 0, s.total - 1) : 0;
}

PictureKind pictureKind(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder name: "C:\a.b\photo" has no extension.
    if (dot < 0 || dot < slash)
        return PictureKind::None;
    const QString ext = path.mid(dot + 1).toLower();
    if (ext == u"jpg" || ext == u"jpeg")
        return PictureKind::Jpeg;
    if (ext == u"bmp")
        return PictureKind::Bitmap;
    return PictureKind::None;
}

QSize wallpaperSize(QSize picture, int screenWidth)
{
    // A non-positive size on either side returns the picture unchanged.
    if (picture.width() <= 0 || picture.height() <= 0 || screenWidth <= 0)
        return picture;
    // The product is formed in 64 bits so it cannot overflow int. Example: 1600x1200 at screen
    // width 1024 gives 1024*1200/1600 = 768.
    const qint64 height = qint64(screenWidth) * picture.height() / picture.width();
    return {screenWidth, int(std::clamp<qint64>(height, 1, 1 << 20))};
}

} // namespace vremix::systools
