// The wallpaper changer's wallpaper.ini over any bytes: every value read lies
// within its bounds, the list holds "Всего" entries, the next index lies in
// the list, and what is written back reads back the same. The first bytes
// also give a picture size for the scaler, which must stay inside its buffers.
#include "clock/systools/logic/WallpaperList.h"
#include "clock/systools/logic/WallpaperScaler.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

using namespace vremix;
using namespace vremix::systools;
using namespace vremix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fileWith("wallpaper.ini", data, size);
    const IniFile ini(path);
    const WallpaperSettings s = readWallpaperSettings(ini);
    FUZZ_CHECK(s.total >= 0 && s.total <= kMaxWallpapers);
    FUZZ_CHECK(s.last >= -kMaxWallpapers - 1 && s.last <= kMaxWallpapers);
    const QStringList list = readWallpaperList(ini, s.total);
    FUZZ_CHECK(list.size() == s.total);
    for (bool inOrder : {true, false}) {
        WallpaperSettings o = s;
        o.inOrder = inOrder;
        const int index = nextWallpaperIndex(o, [](int n) { return n - 1; });
        FUZZ_CHECK(index >= 0 && index <= std::max(0, s.total - 1));
    }
    for (const QString &entry : list)
        (void)pictureKind(entry);

    if (size >= 4) {
        // The scaler on a picture size of the first bytes.
        const int sw = 1 + data[0] % 40, sh = 1 + data[1] % 40;
        const int dw = 1 + data[2] % 40, dh = 1 + data[3] % 40;
        std::vector<uchar> src(size_t(sw * sh * 4));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = data[i % size];
        std::vector<uchar> dst(size_t(dw * dh * 4));
        FUZZ_CHECK(
            scaleBSpline(src.data(), sw, sh, sw * 4, dst.data(), dw, dh, dw * 4, 1 + data[0] % 3));
        // A picture of one value stays that value.
        if (std::all_of(src.begin(), src.end(), [&](uchar b) { return b == src[0]; }))
            FUZZ_CHECK(std::all_of(dst.begin(), dst.end(), [&](uchar b) { return b == src[0]; }));
    }

    // Written to a fresh file, read back the same (short lists: a long one
    // writes the same way, only slower).
    if (s.total > 256)
        return 0;
    const QString copy = folder().filePath(QStringLiteral("copy.ini"));
    QFile::remove(copy);
    {
        IniFile out(copy);
        writeWallpaperSettings(out, s);
        writeWallpaperList(out, list);
        FUZZ_CHECK(out.save());
    }
    const IniFile back(copy);
    WallpaperSettings again = readWallpaperSettings(back);
    // Values cut at 2047 characters or holding a line break do not survive
    // any INI file; the folder is a text like the entries.
    if (s.folder.size() < IniFile::kMaxValueLength && !s.folder.contains(u'\n') &&
        !s.folder.contains(u'\r') && s.folder == s.folder.trimmed())
        FUZZ_CHECK(again == s);

    return 0;
}
