#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace vremix {
class IniFile;
}

namespace vremix::systools {

namespace wallpaperkeys {
inline constexpr QStringView file = u" wallpaper.ini";
inline constexpr QStringView bitmap = u" wallpaper.bmp";
inline constexpr QStringView settings = u"Настройки";
inline constexpr QStringView list = u"Список";
} // namespace wallpaperkeys

// The wallpaper changer's settings, as wallpaper.ini keeps them.
struct WallpaperSettings
{
    int total = 0;     // "Всего": entries of "Список"
    int last = 0;      // "Последнии": the entry set last
    int placement = 0; // "Позиция": 0 centred, 1 tiled, 2 stretched
    int intervalMs = 100000;
    bool atStart = false;      // "При_старте"
    bool activeFolder = false; // "Активная_папка"
    bool inOrder = false;      // "Порядок"
    bool keepSize = false;     // "Неизменять"
    bool autoChange = false;   // "Автосмена"
    QString folder;            // "Папка"

    bool operator==(const WallpaperSettings &) const = default;
};

// The count and the index are 16-bit values in the file.
inline constexpr int kMaxWallpapers = 32767;

WallpaperSettings readWallpaperSettings(const IniFile &ini);
// The keys of "Настройки" in their order; "Список" is left alone.
void writeWallpaperSettings(IniFile &ini, const WallpaperSettings &settings);

// Entry `index` of "Список", "none" when there is none.
QString wallpaperEntry(const IniFile &ini, int index);
// The first `total` entries, "Нет" for a missing one.
QStringList readWallpaperList(const IniFile &ini, int total);
// Replaces "Список" with `entries` (at most kMaxWallpapers) and writes
// "Всего"; returns the count written.
int writeWallpaperList(IniFile &ini, const QStringList &entries);

// The entry the next change takes: in order the one after the last (the
// first after the end), else a random one; 0 for an empty list.
// `random(n)` gives a uniform number from 0 to n - 1.
int nextWallpaperIndex(const WallpaperSettings &settings, const std::function<int(int)> &random);

enum class PictureKind
{
    None,
    Jpeg,
    Bitmap,
};
// By the name's extension, in any case.
PictureKind pictureKind(const QString &path);

// The size of a picture scaled to the screen width, keeping its proportions
// (the height's fraction dropped). Never below one pixel.
QSize wallpaperSize(QSize picture, int screenWidth);

} // namespace vremix::systools
