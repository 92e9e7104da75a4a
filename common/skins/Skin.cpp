#include "common/skins/Skin.h"

#include <QApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace vremix {
namespace {

constexpr QRgb kLightText = 0xffffffff;
constexpr QRgb kDarkPanel = 0xff202020;

// The metadata comment's mark, right after its "/*".
const QString &metadataMark()
{
    static const QString mark = QStringLiteral("vremix-skin:");
    return mark;
}

// WCAG relative luminance; used only to pick a readable fallback colour.
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// Against a colour of this luminance or more, black reads better than white.
constexpr double kBlackOrWhite = 0.179;

// The body of the first comment when it is the metadata comment, else empty.
QString metadataOf(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (!QStringView(text).mid(at).startsWith(u"/*"))
        return {};
    const qsizetype end = text.indexOf(u"*/", at + 2);
    if (end < 0)
        return {};
    const QString body = text.mid(at + 2, end - at - 2).trimmed();
    if (!body.startsWith(metadataMark(), Qt::CaseInsensitive))
        return {};
    return body.mid(metadataMark().size());
}

std::optional<QColor> colourValue(const QString &value)
{
    QColor c = QColor::fromString(value);
    if (!c.isValid())
        return std::nullopt;
    // The clock has a transparency setting of its own; the skin's colours are opaque.
    c.setAlpha(255);
    return c;
}

} // namespace

Skin parseSkin(const QString &text, const QString &fallbackName, QStringList *problems)
{
    auto problem = [problems](const QString &what) {
        if (problems)
            problems->append(what);
    };

    Skin skin;
    skin.styleSheet = text;
    std::optional<QColor> textColour;
    std::optional<QColor> panelColour;

    const QString metadata = metadataOf(text);
    const QStringList entries = metadata.split(u';', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) {
            if (!entry.trimmed().isEmpty())
                problem(QStringLiteral("no '=' in \"%1\"").arg(entry.trimmed()));
            continue;
        }
        const QString key = entry.left(eq).trimmed().toLower();
        const QString value = entry.mid(eq + 1).trimmed();
        if (key == u"name") {
            skin.name = value.simplified();
        } else if (key == u"text" || key == u"panel") {
            const std::optional<QColor> c = colourValue(value);
            if (!c)
                problem(QStringLiteral("bad %1 colour \"%2\"").arg(key, value));
            (key == u"text" ? textColour : panelColour) = c;
        } else if (key == u"radius") {
            bool ok = false;
            const int r = value.toInt(&ok);
            if (ok && r >= 0) {
                skin.cornerRadius = r;
            } else {
                skin.cornerRadius = 0;
                problem(QStringLiteral("bad radius \"%1\"").arg(value));
            }
        }
    }

    if (skin.name.isEmpty())
        skin.name = fallbackName;

    // A missing colour is chosen to keep the clock readable against the other one.
    if (textColour && panelColour) {
        skin.textColor = *textColour;
        skin.panelColor = *panelColour;
    } else if (panelColour) {
        skin.panelColor = *panelColour;
        skin.textColor = QColor::fromRgb(luminance(*panelColour) >= kBlackOrWhite ? kPlainTextColor
                                                                                  : kLightText);
    } else if (textColour) {
        skin.textColor = *textColour;
        skin.panelColor = QColor::fromRgb(
            luminance(*textColour) >= kBlackOrWhite ? kDarkPanel : kPlainPanelColor);
    } else {
        skin.textColor = QColor::fromRgb(kPlainTextColor);
        skin.panelColor = QColor::fromRgb(kPlainPanelColor);
    }
    return skin;
}

std::optional<Skin> parseSkinFile(const QByteArray &utf8, const QString &fallbackName,
                                  QStringList *problems)
{
    // The default decoder drops a leading BOM, which Qt's style sheet parser would trip on.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        if (problems)
            problems->append(QStringLiteral("not UTF-8"));
        return std::nullopt;
    }
    return parseSkin(text, fallbackName, problems);
}

void applySkin(QApplication &app, const Skin &skin)
{
    // Setting a sheet re-polishes every widget; skip it when nothing changes.
    if (app.styleSheet() != skin.styleSheet)
        app.setStyleSheet(skin.styleSheet);
}

QRegion roundedWindowRegion(QSize size, int radius)
{
    if (size.isEmpty())
        return {};
    const int w = size.width();
    const int h = size.height();
    const int r = std::clamp(radius, 0, std::min(w, h) / 2);
    if (r == 0)
        return QRegion(0, 0, w, h);

    QRegion region(0, r, w, h - 2 * r);
    for (int y = 0; y < r; ++y) {
        // Distance from the corner circle's centre row to this row's pixel centres.
        const double dy = r - (y + 0.5);
        const double dx = std::sqrt(double(r) * r - dy * dy);
        const int inset = int(std::ceil(r - dx - 0.5));
        region += QRect(inset, y, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - y, w - 2 * inset, 1);
    }
    return region;
}

} // namespace vremix
