/*
 * Tests the keyboard layout helpers: onTick() reports a layout only when it changed outside the
 * clock, xkb names map to layout codes, and an INI section maps codes to display names.
 */
#include "clock/core/logic/LayoutIndicator.h"
#include "common/IniFile.h"
#include "common/platform/KeyboardLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

TEST(LayoutIndicator, ShowsOnlyChangesMadeElsewhere)
{
    LayoutIndicator ind;
    const QString us = QStringLiteral("00000409");
    const QString ru = QStringLiteral("00000419");
    struct Step
    {
        std::optional<QString> code;
        bool clockActive;
        std::optional<QString> shown;
    };
    // The last seen code is updated even when nothing is shown. A switch made while the clock is
    // active is therefore never shown later, and an unreadable tick leaves the remembered code as
    // it was.
    const Step steps[] = {
        {us, false, us},                     // the first tick always counts as a change
        {us, false, std::nullopt},           // no change
        {ru, true, std::nullopt},            // switched while the clock is active
        {ru, false, std::nullopt},           // ...and that switch is not shown later
        {us, false, us},                     // switched in another program
        {std::nullopt, false, std::nullopt}, // unreadable: nothing, and nothing forgotten
        {us, false, std::nullopt},
    };
    int i = 0;
    for (const Step &s : steps)
        EXPECT_EQ(ind.onTick(s.code, s.clockActive), s.shown) << "step " << i++;
}

TEST(LayoutIndicator, CodesAndNames)
{
    struct Case
    {
        const char *xkb;
        const char *code;
    };
    // A variant in parentheses is ignored and case does not matter. An unknown name comes back
    // with an "xkb:" prefix.
    const Case cases[] = {{"us", "00000409"}, {"ru", "00000419"}, {"ru(phonetic)", "00000419"},
                          {"UA", "00000422"}, {"es", "00000C0A"}, {"xx", "xkb:xx"}};
    for (const Case &c : cases)
        EXPECT_EQ(layoutCodeForXkb(QString::fromLatin1(c.xkb)), QString::fromLatin1(c.code))
            << c.xkb;

    QTemporaryDir dir;
    // Names come from the Раскладки section, and any code missing there, including an xkb: code,
    // gives "неизвестно".
    IniFile names(dir.filePath(QStringLiteral("keybord.ini")));
    names.writeString(u"Раскладки", u"00000419", QStringLiteral("RU"));
    EXPECT_EQ(layoutName(names, QStringLiteral("00000419")), QStringLiteral("RU"));
    EXPECT_EQ(layoutName(names, QStringLiteral("00000415")), QStringLiteral("неизвестно"));
    EXPECT_EQ(layoutName(names, QStringLiteral("xkb:xx")), QStringLiteral("неизвестно"));
}
