/*
 * Converts packed colours and slider levels, and filters style sheets rule by rule. Comments are
 * removed, the sheet is split at each '}', and a predicate sees each rule's trimmed,
 * comma-separated selectors. One predicate drops rules whose selectors all start with QMenu. The
 * other keeps only rules naming #PANEL, #clockText or a QToolTip selector.
 */
#include "clock/core/logic/AppearanceRules.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace vremix::clock {

Rgb rgbFromColorRef(int value)
{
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
    return std::clamp(level / 2, 1, 100);
}

int levelFromSlider(int slider)
{
    return slider * 255 / 100;
}

namespace {

// The rules of a sheet whose selectors `keep` accepts, comments dropped first
// so a brace inside one cannot split a rule.
QString keepRules(const QString &styleSheet, const std::function<bool(const QStringList &)> &keep)
{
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
        // A piece with no '{' is kept only when it is the text after the last '}'; one that ends
        // in '}' is dropped.
        if (rule.contains(u'{')) {
            QStringList selectors = rule.section(u'{', 0, 0).split(u',');
            for (QString &sel : selectors)
                sel = sel.trimmed();
            if (keep(selectors))
                out += rule;
        } else if (close < 0) {
            out += rule; // trailing blanks
        }
        if (close < 0)
            break;
        start = close + 1;
    }
    return out;
}

} // namespace

QString withoutMenuRules(const QString &styleSheet)
{
    return keepRules(styleSheet, [](const QStringList &selectors) {
        return !std::all_of(selectors.cbegin(), selectors.cend(), [](const QString &sel) {
            return sel.startsWith(QLatin1String("QMenu"));
        });
    });
}

QString stripRules(const QString &styleSheet)
{
    return keepRules(styleSheet, [](const QStringList &selectors) {
        // A rule is kept when any one selector matches, so "QToolTip, QMenu" stays whole.
        return std::any_of(selectors.cbegin(), selectors.cend(), [](const QString &sel) {
            return sel.contains(QLatin1String("#PANEL")) ||
                   sel.contains(QLatin1String("#clockText")) ||
                   sel.startsWith(QLatin1String("QToolTip"));
        });
    });
}

} // namespace vremix::clock
