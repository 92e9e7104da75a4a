/*
 * Converts colours packed in one integer, maps 0–255 levels to a 1–100 slider and back, and
 * removes rules that only style menus from a style sheet.
 */
#include "clock/core/logic/Appearance.h"

#include <QStringList>

#include <algorithm>

namespace vremix::clock {

Rgb rgbFromColorRef(int value)
{
    // Red sits in the low byte, then green, then blue: 0xFF8040 gives r 0x40, g 0x80 and b 0xFF.
    return {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
}

int colorRefFromRgb(Rgb rgb)
{
    return (rgb.r & 0xFF) | ((rgb.g & 0xFF) << 8) | ((rgb.b & 0xFF) << 16);
}

int heightMarginFor(int pointSize)
{
    return pointSize > 12 ? 5 : 6;
}

int sliderFromLevel(int level)
{
    // This is not an exact inverse of levelFromSlider: level 255 gives 100 and back 255, but level
    // 100 gives 50 and back 127.
    return std::clamp(level / 2, 1, 100);
}

int levelFromSlider(int slider)
{
    return slider * 255 / 100;
}

QString withoutMenuRules(const QString &styleSheet)
{
    // Drop comments first, so a brace inside one cannot split a rule.
    QString text;
    for (qsizetype i = 0; i < styleSheet.size(); ++i) {
        if (styleSheet.mid(i, 2) == u"/*") {
            const qsizetype end = styleSheet.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
            continue;
        }
        text += styleSheet[i];
    }
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype close = text.indexOf(u'}', start);
        const QString rule = close < 0 ? text.mid(start) : text.mid(start, close - start + 1);
        const QString selectors = rule.section(u'{', 0, 0);
        bool menuOnly = true;
        for (const QString &sel : selectors.split(u',')) {
            if (!sel.trimmed().startsWith(QLatin1String("QMenu")))
                menuOnly = false;
        }
        // A rule is dropped only when it has a brace and every selector starts with QMenu; text
        // after the last '}' is kept as it is.
        if (!menuOnly || !rule.contains(u'{'))
            out += rule;
        if (close < 0)
            break;
        start = close + 1;
    }
    return out;
}

} // namespace vremix::clock
