/*
 * Checks the spoken-time helpers. timePieces turns an hour and a minute, plus an optional leading
 * signal, into the ordered list of sound file names to play. partingPiece picks the greeting or
 * farewell sound for each hour of the day. Expected lists are written as space-separated names.
 */
#include "clock/core/logic/Speech.h"

#include <gtest/gtest.h>

using namespace vremix::clock;

namespace {

// Splits a space-separated Latin-1 list, dropping empty parts, so each expected sequence reads as
// one string.
QStringList pieces(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(Speech, TimePieces)
{
    struct Case
    {
        int h, m;
        bool signal;
        const char *expected;
    };
    // The cases show the rules: hours ending in 1 take chas, in 2 to 4 chasa, the rest and 11
    // chasov. Minute 1 uses 1m and minuta, 2 uses 2m and minuti, 3 and 4 minuti, 5 to 20 minut.
    // Minutes above 20 split into tens and units (31 gives 30.wav 1m.wav). Zero minutes give
    // rovno, and signal puts do.wav first.
    const Case cases[] = {
        {21, 1, false, "21.wav chas.wav 1m.wav minuta.wav"},
        {14, 12, false, "14.wav chasov.wav 12.wav minut.wav"},
        {3, 40, false, "3.wav chasa.wav 40.wav minut.wav"},
        {0, 0, false, "0.wav chasov.wav rovno.wav"},
        {11, 11, false, "11.wav chasov.wav 11.wav minut.wav"},
        {22, 22, false, "22.wav chasa.wav 20.wav 2m.wav minuti.wav"},
        {7, 0, true, "do.wav 7.wav chasov.wav rovno.wav"},
        // hour words
        {1, 0, false, "1.wav chas.wav rovno.wav"},
        {2, 0, false, "2.wav chasa.wav rovno.wav"},
        {4, 0, false, "4.wav chasa.wav rovno.wav"},
        {5, 0, false, "5.wav chasov.wav rovno.wav"},
        {20, 0, false, "20.wav chasov.wav rovno.wav"},
        {23, 0, false, "23.wav chasa.wav rovno.wav"},
        // minute boundaries
        {5, 1, false, "5.wav chasov.wav 1m.wav minuta.wav"},
        {5, 2, false, "5.wav chasov.wav 2m.wav minuti.wav"},
        {5, 4, false, "5.wav chasov.wav 4.wav minuti.wav"},
        {5, 5, false, "5.wav chasov.wav 5.wav minut.wav"},
        {5, 19, false, "5.wav chasov.wav 19.wav minut.wav"},
        {5, 20, false, "5.wav chasov.wav 20.wav minut.wav"},
        {5, 31, false, "5.wav chasov.wav 30.wav 1m.wav minuta.wav"},
        {5, 44, false, "5.wav chasov.wav 40.wav 4.wav minuti.wav"},
        {5, 59, false, "5.wav chasov.wav 50.wav 9.wav minut.wav"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timePieces(c.h, c.m, c.signal), pieces(c.expected)) << c.h << ":" << c.m;
}

TEST(Speech, GreetingsAndFarewellsByHour)
{
    // Greetings by hour: gn for 0 to 4 and 23, gm for 5 to 9, gd for 10 to 16, ge for 17 to 22.
    const char *greet[24] = {"gn", "gn", "gn", "gn", "gn", "gm", "gm", "gm",
                             "gm", "gm", "gd", "gd", "gd", "gd", "gd", "gd",
                             "gd", "ge", "ge", "ge", "ge", "ge", "ge", "gn"};
    // Farewells by hour: sd for 0 to 4 and 23, gb for 5 to 15, se for 16 to 22.
    const char *bye[24] = {"sd", "sd", "sd", "sd", "sd", "gb", "gb", "gb", "gb", "gb", "gb", "gb",
                           "gb", "gb", "gb", "gb", "se", "se", "se", "se", "se", "se", "se", "sd"};
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(partingPiece(Parting::Greeting, h),
                  QString::fromLatin1(greet[h]) + QStringLiteral(".wav"))
            << h;
        EXPECT_EQ(partingPiece(Parting::Farewell, h),
                  QString::fromLatin1(bye[h]) + QStringLiteral(".wav"))
            << h;
        // The restart farewell does not depend on the hour.
        EXPECT_EQ(partingPiece(Parting::RestartFarewell, h), QStringLiteral("rb.wav")) << h;
    }
}
