// Passwords, the timer's seconds and the coin.
#include "clock/calc/logic/PasswordGenerator.h"
#include "clock/calc/logic/Stopwatch.h"

#include <QSet>
#include <gtest/gtest.h>

#include <deque>

using namespace vremix::calc;

namespace {

using Classes = PasswordGenerator::Classes;

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Y';
}
bool isLower(QChar c)
{
    return c >= u'a' && c <= u'y';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isSymbol(QChar c)
{
    return c.unicode() >= 33 && c.unicode() <= 46;
}

int distinct(const QString &s, bool (*in)(QChar))
{
    QSet<QChar> seen;
    for (QChar c : s) {
        if (in(c))
            seen.insert(c);
    }
    return int(seen.size());
}

// A class that must not repeat may do so only once all its characters are used.
bool repeatsTooSoon(const QString &s, bool (*in)(QChar), int classSize);

bool repeats(const QString &s, bool (*in)(QChar))
{
    QSet<QChar> seen;
    for (QChar c : s) {
        if (!in(c))
            continue;
        if (seen.contains(c))
            return true;
        seen.insert(c);
    }
    return false;
}

bool repeatsTooSoon(const QString &s, bool (*in)(QChar), int classSize)
{
    return repeats(s, in) && distinct(s, in) < classSize;
}

} // namespace

TEST(PasswordGenerator, ClassesLengthsAndRepeatsOverManyPasswords)
{
    PasswordGenerator generator; // the system's random source
    struct Case
    {
        Classes classes;
        int length;
        bool lettersMayRepeat, digitsMayRepeat, symbolsMayRepeat;
    };
    const Case cases[] = {
        {{true, false, false}, 30, false, false, false},
        {{false, true, false}, 8, false, false, false},  // shorter than 10: all differ
        {{false, true, false}, 12, false, true, false},  // digits repeat once ten are used
        {{false, false, true}, 13, false, false, false}, // shorter than 14: all differ
        {{false, false, true}, 20, false, false, true},
        {{true, false, true}, 20, false, false, false}, // with letters no symbol repeats
        {{true, true, true}, 30, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        bool digitRepeatSeen = false;
        bool symbolRepeatSeen = false;
        for (int i = 0; i < 300; ++i) {
            const QString p = generator.generate(c.length, c.classes);
            ASSERT_EQ(p.size(), c.length);
            for (QChar ch : p) {
                const bool allowed = (c.classes.letters && (isUpper(ch) || isLower(ch))) ||
                                     (c.classes.digits && isDigit(ch)) ||
                                     (c.classes.symbols && isSymbol(ch));
                ASSERT_TRUE(allowed) << p.toStdString();
            }
            EXPECT_FALSE(repeatsTooSoon(p, isUpper, 25) || repeatsTooSoon(p, isLower, 25))
                << p.toStdString();
            if (!c.digitsMayRepeat) {
                EXPECT_FALSE(repeatsTooSoon(p, isDigit, 10)) << p.toStdString();
            }
            if (!c.symbolsMayRepeat) {
                EXPECT_FALSE(repeatsTooSoon(p, isSymbol, 14)) << p.toStdString();
            }
            digitRepeatSeen = digitRepeatSeen || repeats(p, isDigit);
            symbolRepeatSeen = symbolRepeatSeen || repeats(p, isSymbol);
        }
        // Twelve digits cannot all differ; twenty of 14 symbols neither.
        if (c.digitsMayRepeat) {
            EXPECT_TRUE(digitRepeatSeen);
        }
        if (c.symbolsMayRepeat) {
            EXPECT_TRUE(symbolRepeatSeen);
        }
    }
    // Two passwords in a row differ (no generator seeded with the time).
    EXPECT_NE(generator.generate(20, {true, true, true}),
              generator.generate(20, {true, true, true}));
}

TEST(PasswordGenerator, ClassWeightsAndCharactersFollowTheDraws)
{
    // A scripted source: the class draw (mod 400), then the character draw.
    std::deque<quint32> draws;
    PasswordGenerator generator([&draws] {
        const quint32 v = draws.front();
        draws.pop_front();
        return v;
    });
    const Classes all{true, true, true};
    const struct
    {
        quint32 classDraw, charDraw;
        const char *expected;
    } cases[] = {
        {0, 0, "A"},   {100, 24, "Y"}, {25, 25, "A"}, // upper case: 0..100, mod 25 (no Z)
        {101, 0, "!"}, {200, 13, "."},                // symbols: 101..200, 33 + mod 14
        {201, 0, "a"}, {300, 49, "y"},                // lower case: 201..300
        {301, 0, "0"}, {399, 19, "9"}, {799, 5, "5"}, // digits: 301..399, mod 10
    };
    for (const auto &c : cases) {
        draws = {c.classDraw, c.charDraw};
        EXPECT_EQ(generator.generate(1, all), QString::fromLatin1(c.expected)) << c.classDraw;
    }
    // A draw of a class that is off draws again.
    draws = {150, 301, 7};
    EXPECT_EQ(generator.generate(1, {false, true, false}), QStringLiteral("7"));
    // A letter that is there already is drawn again, at most 200 times.
    draws = {0, 0, 0, 0, 1};
    EXPECT_EQ(generator.generate(2, {true, false, false}), QStringLiteral("AB"));
    draws.assign(2 + 2 + 200, 0); // two draws a character, then 200 more
    EXPECT_EQ(generator.generate(2, {true, false, false}), QStringLiteral("AA"));
    EXPECT_TRUE(draws.empty());
    // No class: nothing can be drawn, and nothing loops.
    EXPECT_TRUE(generator.generate(12, {false, false, false}).isEmpty());
}

TEST(Stopwatch, SecondsUpAndDown)
{
    const struct
    {
        TimerReading from, up;
    } upCases[] = {
        {{0, 0, 0}, {0, 0, 1}},     {{0, 59, 59}, {1, 0, 0}},
        {{0, 0, 59}, {0, 1, 0}},    {{0, 0, 75}, {0, 0, 76}}, // a carry only at exactly 59 s
        {{0, 60, 5}, {1, 0, 6}}, // and at exactly 60 min, whatever the seconds
        {{0, 59, 75}, {0, 59, 76}},
    };
    for (const auto &c : upCases)
        EXPECT_EQ(countUp(c.from), c.up)
            << c.from.hours << ':' << c.from.minutes << ':' << c.from.seconds;
    EXPECT_EQ(countUp({0, 0, std::numeric_limits<int>::max()}).seconds,
              std::numeric_limits<int>::max());

    const struct
    {
        TimerReading from;
        std::optional<TimerReading> down;
    } downCases[] = {
        {{1, 0, 0}, TimerReading{0, 59, 59}}, {{0, 1, 0}, TimerReading{0, 0, 59}},
        {{0, 0, 1}, TimerReading{0, 0, 0}},   {{0, 0, 0}, std::nullopt},
        {{0, 0, -3}, std::nullopt},           {{2, 0, 75}, TimerReading{2, 0, 74}},
    };
    for (const auto &c : downCases)
        EXPECT_EQ(countDown(c.from), c.down)
            << c.from.hours << ':' << c.from.minutes << ':' << c.from.seconds;

    // An hour down: 3600 ticks to zero, the next one ends it.
    TimerReading t{1, 0, 0};
    int ticks = 0;
    while (!(t == TimerReading{0, 0, 0}) && ticks < 10000) {
        t = *countDown(t);
        ++ticks;
    }
    EXPECT_EQ(ticks, 3600);
    EXPECT_FALSE(countDown({0, 0, 0}));
}

TEST(Coin, FiftyAgainstFiftyOne)
{
    const struct
    {
        quint32 random;
        const char *side;
    } cases[] = {{0, "ОРЁЛ"},    {49, "ОРЁЛ"},  {50, "РЕШКА"},
                 {100, "РЕШКА"}, {101, "ОРЁЛ"}, {151, "РЕШКА"}};
    for (const auto &c : cases)
        EXPECT_EQ(coinSide(c.random), QString::fromUtf8(c.side)) << c.random;
    int eagles = 0;
    for (quint32 r = 0; r < 101 * 100; ++r)
        eagles += coinSide(r) == QStringLiteral("ОРЁЛ");
    EXPECT_EQ(eagles, 5000);
}
