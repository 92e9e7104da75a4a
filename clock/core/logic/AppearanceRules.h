#pragma once

#include <QString>

namespace vremix::clock {

// Colours are kept as Windows colour values, 0x00BBGGRR.
struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb &) const = default;
};
Rgb rgbFromColorRef(int value);
int colorRefFromRgb(Rgb rgb);

// Pixels added to the text height: 6 for fonts up to 12 points, 5 above.
int heightMarginFor(int pointSize);

// The transparency window: level 0..255 in the settings, slider 1..100.
int sliderFromLevel(int level);
int levelFromSlider(int slider);

// The style sheet without its pop-up menu rules, for menus drawn plainly.
QString withoutMenuRules(const QString &styleSheet);
// Only the rules that style the clock strip itself (its panel, its text and its
// tooltip): all the idle clock needs of a skin.
QString stripRules(const QString &styleSheet);

} // namespace vremix::clock
