// The skin header of a style sheet file, as bytes and as text.
#include "common/skins/Skin.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace {

void checkSkin(const Skin &skin)
{
    FUZZ_CHECK(!skin.name.isEmpty());
    FUZZ_CHECK(skin.textColor.isValid() && skin.textColor.alpha() == 255);
    FUZZ_CHECK(skin.panelColor.isValid() && skin.panelColor.alpha() == 255);
    FUZZ_CHECK(skin.cornerRadius >= 0);
    // The outline any radius gives stays inside a small window.
    const QRegion outline = roundedWindowRegion(QSize(40, 20), skin.cornerRadius);
    FUZZ_CHECK(QRegion(0, 0, 40, 20).contains(outline.boundingRect()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList problems;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<Skin> skin = parseSkinFile(bytes, QStringLiteral("Файл"), &problems)) {
        checkSkin(*skin);
        FUZZ_CHECK(skin->styleSheet.size() <= bytes.size());
    }
    checkSkin(parseSkin(utf16Of(data, size), QStringLiteral("Файл"), nullptr));
    return 0;
}
