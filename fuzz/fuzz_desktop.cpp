// What the desktop hands the clock as text: the kernel's list of optical
// drives, and the answers of gsettings and xfconf-query about the wallpaper.
// Drive names never lead out of /dev; a GVariant string reads back as it was
// written; and the listings' keys are
// whole names.
#include "common/platform/linux/CdromDrives.h"
#include "common/platform/linux/DesktopWallpaper.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace {

void checkDrives(const QByteArray &info)
{
    const QStringList drives = CdromDrives::parseInfo(info);
    for (const QString &d : drives) {
        FUZZ_CHECK(d.startsWith(QStringLiteral("/dev/")) && d.size() > 5);
        FUZZ_CHECK(d.count(u'/') == 2 && d[5] != u'.');
        FUZZ_CHECK(!d.contains(u' ') && !d.contains(u'\n'));
    }
    FUZZ_CHECK(CdromDrives::parseInfo(info + "\n") == drives);
}

void checkGVariant(const QString &text)
{
    FUZZ_CHECK(DesktopWallpaper::parseGVariantString(DesktopWallpaper::gvariantString(text)) ==
               text);
    if (const std::optional<QString> value = DesktopWallpaper::parseGVariantString(text))
        FUZZ_CHECK(DesktopWallpaper::parseGVariantString(
                       DesktopWallpaper::gvariantString(*value)) == value);
}

void checkListings(const QByteArray &out)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QMap<QString, QString> keys = DesktopWallpaper::parseListing(out, schema);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty() && !it.key().contains(u' '));
    }
    const QMap<QString, QString> images = DesktopWallpaper::parseXfceImages(out);
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        FUZZ_CHECK(it.key().startsWith(QStringLiteral("/backdrop/screen")));
        FUZZ_CHECK(it.key().endsWith(QStringLiteral("/last-image")));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size).toByteArray();
    checkDrives(bytes);
    checkGVariant(QString::fromUtf8(bytes));
    checkGVariant(utf16Of(data, size));
    checkListings(bytes);
    DesktopWallpaper::desktopFrom(QString::fromUtf8(bytes));
    return 0;
}
