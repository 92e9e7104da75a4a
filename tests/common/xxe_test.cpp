#include "common/Cp1251.h"
#include "common/Xxe.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vremix;

// Readable failure messages: gtest finds this for QString by argument lookup.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Alphabet positions: '+' 0, '-' 1, '0'..'9' 2..11, 'A'..'Z' 12..37, 'a'..'z' 38..63.
//
// "Cat" = 0x43 0x61 0x74
//   01000011 01100001 01110100
//   010000 110110 000101 110100 = 16 54 5 52 = 'E' 'q' '3' 'o'
//   three bytes: length character '1' (3), so "1Eq3o".
// "ab" = 0x61 0x62, padded with a zero byte
//   01100001 01100010 (00000000)
//   011000 010110 001000 = 24 22 8 = 'M' 'K' '6', then one fill: "0MK6^".
// "Я" = 0xDF in code page 1251
//   11011111 (0000)
//   110111 110000 = 55 48 = 'r' 'k', then two fills: "-rk^^".
struct KnownAnswer
{
    QString text;
    QString encoded;
};

const KnownAnswer kKnown[] = {
    {QString(), QStringLiteral("+")},
    {QStringLiteral("a"), QStringLiteral("-ME^^")},
    {QStringLiteral("ab"), QStringLiteral("0MK6^")},
    {QStringLiteral("Cat"), QStringLiteral("1Eq3o")},
    {QStringLiteral("Cats"), QStringLiteral("2Eq3oQk^^")},
    {QStringLiteral("Я"), QStringLiteral("-rk^^")},
};

} // namespace

TEST(Xxe, KnownAnswers)
{
    for (const auto &k : kKnown) {
        EXPECT_EQ(xxeEncode(k.text), k.encoded) << k.text.toStdString();
        EXPECT_EQ(xxeDecode(k.encoded), k.text) << k.encoded.toStdString();
    }
}

TEST(Xxe, RoundTripsAndLengthLimit)
{
    struct Case
    {
        QString text;
        bool fits;
    };
    const Case cases[] = {
        {QStringLiteral("Привет, мир!"), true},
        {QStringLiteral("pop.mail.ru"), true},
        {QString(63, u'x'), true},
        {QString(64, u'x'), false},
        // The limit counts code page bytes: 63 Cyrillic letters fit.
        {QString(63, u'ж'), true},
        {QString(64, u'ж'), false},
    };
    for (const auto &c : cases) {
        const auto encoded = xxeEncode(c.text);
        ASSERT_EQ(encoded.has_value(), c.fits) << c.text.size();
        if (!encoded)
            continue;
        const qsizetype bytes = c.text.size();
        EXPECT_EQ(encoded->size(), 1 + (bytes + 2) / 3 * 4) << c.text.toStdString();
        EXPECT_FALSE(encoded->contains(u'\n'));
        EXPECT_EQ(xxeDecode(*encoded), c.text) << encoded->toStdString();
    }

    // Every byte value survives, in pieces of at most 63 bytes.
    for (int start = 0; start < 256; start += 63) {
        QByteArray bytes;
        for (int b = start; b < std::min(start + 63, 256); ++b)
            bytes.append(char(b));
        const QString text = fromCp1251(bytes);
        const auto encoded = xxeEncode(text);
        ASSERT_TRUE(encoded.has_value()) << start;
        EXPECT_EQ(xxeDecode(*encoded), text) << start;
    }
}

TEST(Xxe, DecodeRejectsMalformedText)
{
    struct Case
    {
        QString encoded;
        std::optional<QString> expected;
    };
    const std::optional<QString> invalid;
    const Case cases[] = {
        {QString(), invalid},
        {QStringLiteral("^"), invalid},      // fill as the length
        {QStringLiteral("!"), invalid},      // not in the alphabet
        {QStringLiteral("1Eq3"), invalid},   // a group too short
        {QStringLiteral("1Eq3o^"), invalid}, // a character too many
        {QStringLiteral("+Eq3o"), invalid},  // length 0 with a group
        {QStringLiteral("+"), QString()},
        // A length that claims more than the groups hold keeps what they hold.
        {QStringLiteral("2Eq3o"), QStringLiteral("Cat")},
        {QStringLiteral("7nLNv"), fromCp1251(QByteArray("\xCD\x76\x7B"))},
        {QStringLiteral("7"), invalid},         // claims bytes, holds no group
        {QStringLiteral("7nLNvQ"), invalid},    // a broken group
        {QStringLiteral("7nLN^"), invalid},     // fill in a short body
        {QStringLiteral("0MK6^MK6^"), invalid}, // more groups than claimed
        {QStringLiteral("1Eq!o"), invalid},
        {QStringLiteral("1Eq3^"), invalid}, // fill where a byte needs bits
        {QStringLiteral("0MK^^"), invalid},
        {QStringLiteral("-M^^^"), invalid},
        {QStringLiteral("1Eq3o\n"), invalid},
        {QStringLiteral("1Eq 3o"), invalid},
        // Characters standing for padding carry no bytes, so any alphabet
        // character is as good as the fill there.
        {QStringLiteral("0MK6+"), QStringLiteral("ab")},
        {QStringLiteral("-MEzz"), QStringLiteral("a")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(xxeDecode(c.encoded), c.expected) << c.encoded.toStdString();
}
