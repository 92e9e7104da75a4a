/*
 * Checks the code page 1251 conversion pair in both directions: every byte value survives a decode
 * and re-encode, a table of texts matches its bytes each way, and characters outside the code page
 * become question marks when encoded.
 */
#include "common/Cp1251.h"

#include <gtest/gtest.h>

using namespace vremix;

TEST(Cp1251, RoundTripsEveryByte)
{
    // All 256 byte values in ascending order, so one comparison covers the whole code page.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
}

TEST(Cp1251, KnownCharacters)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Настройки"), QByteArray("\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8")},
        {QStringLiteral("Ёё№€—«»"), QByteArray("\xa8\xb8\xb9\x88\x97\xab\xbb")},
        {QStringLiteral("Ґґ Її Єє"), QByteArray("\xa5\xb4 \xaf\xbf \xaa\xba")},
        {QStringLiteral("plain"), QByteArray("plain")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toCp1251(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(fromCp1251(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Cp1251, UnmappableCharactersBecomeQuestionMarks)
{
    // Each unmappable character gives one question mark: the two CJK characters give two, and the
    // accented letter gives one, while the space passes through.
    EXPECT_EQ(toCp1251(QStringLiteral("日本 é")), QByteArray("?? ?"));
}
