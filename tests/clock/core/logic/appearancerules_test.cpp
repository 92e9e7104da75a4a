/*
 * Checks pure appearance helpers with fixed inputs: conversion between a packed colour integer and
 * Rgb, text margins for a font size, mapping between a transparency level and a slider, and
 * filtering of Qt style sheet text into menu-free and strip-only rule sets.
 */
#include "clock/core/logic/AppearanceRules.h"

#include <gtest/gtest.h>

using namespace vremix::clock;

TEST(AppearanceRules, ColourValues)
{
    // The low byte is red, then green, then blue: 9999 is 0x270F, so red is 0x0F and green is
    // 0x27.
    EXPECT_EQ(rgbFromColorRef(255), (Rgb{255, 0, 0}));      // the default background: pure red
    EXPECT_EQ(rgbFromColorRef(9999), (Rgb{0x0F, 0x27, 0})); // the default text colour
    EXPECT_EQ(rgbFromColorRef(0xFF0000), (Rgb{0, 0, 255}));
    // Each value survives the trip to Rgb and back unchanged.
    for (int v : {0, 255, 9999, 0x123456, 0xFFFFFF})
        EXPECT_EQ(colorRefFromRgb(rgbFromColorRef(v)), v);
}

TEST(AppearanceRules, MarginsAndTransparency)
{
    EXPECT_EQ(heightMarginFor(12), 6);
    EXPECT_EQ(heightMarginFor(13), 5);
    EXPECT_EQ(heightMarginFor(8), 6);
    // The slider is half the level, held to the range 1..100: 60 gives 30, 0 gives 1, and 250
    // would give 125 but is held to 100.
    EXPECT_EQ(sliderFromLevel(250), 100); // 125 is held to 100
    // The reverse is slider × 255 / 100, truncated: 30 gives 76.5, so 76, and 1 gives 2.
    EXPECT_EQ(levelFromSlider(100), 255);
    EXPECT_EQ(sliderFromLevel(0), 1);
    EXPECT_EQ(sliderFromLevel(60), 30);
    EXPECT_EQ(levelFromSlider(30), 76);
    EXPECT_EQ(levelFromSlider(1), 2);
}

// Only rules whose selectors are all menus are dropped. A rule listing QMenu with another selector
// stays, and a "}" inside a comment does not end a rule early.
TEST(AppearanceRules, MenuRulesLeaveTheRest)
{
    const QString sheet = QStringLiteral("QWidget { color: red; }\n"
                                         "/* menus } */ QMenu { background: black; }\n"
                                         "QMenu::item:selected { color: white; }\n"
                                         "QPushButton, QMenu { border: 1px; }\n"
                                         "QLabel#clockText { color: blue; }\n");
    const QString plain = withoutMenuRules(sheet);
    EXPECT_TRUE(plain.contains(QStringLiteral("QWidget { color: red; }")));
    EXPECT_TRUE(plain.contains(QStringLiteral("QPushButton, QMenu { border: 1px; }")));
    EXPECT_TRUE(plain.contains(QStringLiteral("QLabel#clockText { color: blue; }")));
    EXPECT_FALSE(plain.contains(QStringLiteral("background: black")));
    EXPECT_FALSE(plain.contains(QStringLiteral("color: white")));
}

// Only the PANEL frame, clockText label and tooltip rules are kept. A selector list keeps its
// whole rule when one entry matches, and a sheet with none of these gives an empty string.
TEST(AppearanceRules, StripRulesAreThePanelTheTextAndTheTooltip)
{
    const QString sheet = QStringLiteral("QWidget { color: red; }\n"
                                         "/* the strip { } */\n"
                                         "QFrame#PANEL { border-radius: 6px; }\n"
                                         "QLabel#clockText, QLabel#other { color: blue; }\n"
                                         "QToolTip { color: green; }\n"
                                         "QMenu { background: black; }\n");
    EXPECT_EQ(stripRules(sheet).simplified(),
              QStringLiteral(
                  "QFrame#PANEL { border-radius: 6px; } "
                  "QLabel#clockText, QLabel#other { color: blue; } QToolTip { color: green; }"));
    EXPECT_TRUE(stripRules(QStringLiteral("QWidget { color: red; }")).isEmpty());
}
