#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace vremix::clock {

// What the appearance may change on the clock strip: its font, colours,
// outline and opacity. The window implements it; tests use a recording fake.
class StripLook
{
public:
    virtual ~StripLook() = default;

    virtual QFont clockFont() const = 0;
    // `heightMargin` is added to the text's height when the strip is sized.
    virtual void setClockFont(const QFont &font, int heightMargin) = 0;
    // Sizes the strip to its text at once, `widthExtra` pixels wider than it.
    virtual void refit(int widthExtra) = 0;
    // The text and panel colours; nullopt leaves each to the skin or style.
    virtual void setColours(const std::optional<QColor> &text,
                            const std::optional<QColor> &panel) = 0;
    // The colours the strip shows now.
    virtual QColor textColour() const = 0;
    virtual QColor panelColour() const = 0;
    // Rounds the strip's outline; 0 gives the plain rectangle.
    virtual void setCornerRadius(int radius) = 0;
    // 1.0 is opaque.
    virtual void setOpacity(double opacity) = 0;
    // The skin's rules for the strip alone, while the rest of the program has
    // not been styled yet; empty once the whole program carries the skin.
    virtual void setStripStyleSheet(const QString &sheet) = 0;
};

} // namespace vremix::clock
