// Numbers and sums in Russian words, as the clipboard commands turn them.
#include "clock/calc/logic/NumberWords.h"
#include "common/NumberText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vremix;
using namespace vremix::calc;

namespace {

// Currency labels handed to sumInWords; the expected strings show each label copied unchanged
// between the whole-part words and the kopecks.
const QString kRub = QStringLiteral("руб.");
const QString kUah = QStringLiteral("грн.");

// One table row: the input text and either the expected words or the text wordsOrError builds from
// a ConvertError.
struct Case
{
    QString text;
    QString words;
};

// The words, or the conversion error's message.
QString wordsOrError(const std::function<QString()> &convert)
{
    // A ConvertError becomes the string "error: " plus its message, so valid and invalid inputs
    // can share one table of expected strings; any other exception still leaves the lambda and
    // fails the test.
    try {
        return convert();
    } catch (const ConvertError &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

} // namespace

// In the cases below, thousands take the feminine "одна"/"две" and the singular, few and many
// forms follow the last two digits: 21000 ends in 1, so "одна тысяча", but 11000 ends in 11, so
// "тысяч". The double and triple blanks in "1001" and "1000001" are part of the expected result
// and must stay in any change to the joining.
TEST(NumberWords, Integers)
{
    // Zero, all zeros and the empty string all give an empty result. In the two 16-character
    // inputs the first character is dropped unread, so the leading "x" raises no error.
    const Case cases[] = {
        {QStringLiteral("0"), QString()},
        {QStringLiteral("000"), QString()},
        {QString(), QString()},
        {QStringLiteral("1"), QStringLiteral("один")},
        {QStringLiteral("10"), QStringLiteral("десять")},
        {QStringLiteral("11"), QStringLiteral("одиннадцать")},
        {QStringLiteral("101"), QStringLiteral("сто один")},
        {QStringLiteral("1000"), QStringLiteral("одна тысяча")},
        {QStringLiteral("2000"), QStringLiteral("две тысячи")},
        {QStringLiteral("5000"), QStringLiteral("пять тысяч")},
        {QStringLiteral("11000"), QStringLiteral("одиннадцать тысяч")},
        {QStringLiteral("21000"), QStringLiteral("двадцать одна тысяча")},
        {QStringLiteral("1000000"), QStringLiteral("один миллион")},
        {QStringLiteral("2500000"), QStringLiteral("два миллиона пятьсот тысяч")},
        {QStringLiteral("11000000"), QStringLiteral("одиннадцать миллионов")},
        {QStringLiteral("20000000"), QStringLiteral("двадцать миллионов")},
        {QStringLiteral("2000000000"), QStringLiteral("два миллиарда")},
        {QStringLiteral("15000000000000"), QStringLiteral("пятнадцать триллионов")},
        // Single blanks where every group after the first has a hundreds word.
        {QStringLiteral("12345"), QStringLiteral("двенадцать тысяч триста сорок пять")},
        {QStringLiteral("111111"), QStringLiteral("сто одиннадцать тысяч сто одиннадцать")},
        // A group without hundreds brings its own blank, an empty one one more.
        {QStringLiteral("1001"), QStringLiteral("одна тысяча  один")},
        {QStringLiteral("1000001"), QStringLiteral("один миллион   один")},
        {QStringLiteral("999999999999999"),
         QStringLiteral("девятьсот девяносто девять триллионов девятьсот девяносто девять "
                        "миллиардов девятьсот девяносто девять миллионов девятьсот девяносто "
                        "девять тысяч девятьсот девяносто девять")},
        // Only the last 15 characters count.
        {QStringLiteral("1234567890123456"),
         QStringLiteral("двести тридцать четыре триллиона пятьсот шестьдесят семь миллиардов "
                        "восемьсот девяносто миллионов сто двадцать три тысячи четыреста "
                        "пятьдесят шесть")},
        {QStringLiteral("x234567890123456"),
         QStringLiteral("двести тридцать четыре триллиона пятьсот шестьдесят семь миллиардов "
                        "восемьсот девяносто миллионов сто двадцать три тысячи четыреста "
                        "пятьдесят шесть")},
        // Leading zeros are worth nothing, scale words included.
        {QStringLiteral("0000"), QString()},
        {QStringLiteral("0000123"), QStringLiteral("сто двадцать три")},
        {QStringLiteral("0012"), QStringLiteral("двенадцать")},
        // A blank before the units is a zero; in the units' place it is no digit.
        {QStringLiteral("1 5"), QStringLiteral("сто пять")},
        {QStringLiteral("5 "), QStringLiteral("error: ' ' is not a valid integer value")},
        {QStringLiteral("12\n"), QStringLiteral("error: '\n' is not a valid integer value")},
        {QStringLiteral("1 000"), QStringLiteral("error: ' ' is not a valid integer value")},
        {QStringLiteral("-5"), QStringLiteral("error: '-' is not a valid integer value")},
        {QStringLiteral("1a"), QStringLiteral("error: 'a' is not a valid integer value")},
        {QStringLiteral("abc"), QStringLiteral("error: 'a' is not a valid integer value")},
    };
    // The input is streamed after the check so a failing row can be told apart in the output.
    for (const Case &c : cases)
        EXPECT_EQ(wordsOrError([&] { return integerInWords(c.text); }), c.words)
            << c.text.toStdString();
}

// In these cases, the whole part before the first separator is spelled out and the rest is copied
// as the kopecks. With no separator the kopecks are "00", but "3," keeps its empty kopecks. A zero
// or empty whole part leaves a single blank before the currency label.
TEST(NumberWords, Sums)
{
    // Cases carry their own currency, so the same amount can be checked with both labels.
    const struct
    {
        QString text;
        QString currency;
        QString words;
    } cases[] = {
        {QStringLiteral("0"), kRub, QStringLiteral(" руб. 00 коп.")},
        {QString(), kRub, QStringLiteral(" руб. 00 коп.")},
        {QStringLiteral("0"), kUah, QStringLiteral(" грн. 00 коп.")},
        {QString(), kUah, QStringLiteral(" грн. 00 коп.")},
        {QStringLiteral("12.5"), kRub, QStringLiteral("двенадцать руб. 5 коп.")},
        {QStringLiteral("12,50"), kRub, QStringLiteral("двенадцать руб. 50 коп.")},
        {QStringLiteral("12,50"), kUah, QStringLiteral("двенадцать грн. 50 коп.")},
        {QStringLiteral("12"), kRub, QStringLiteral("двенадцать руб. 00 коп.")},
        {QStringLiteral(".75"), kRub, QStringLiteral(" руб. 75 коп.")},
        {QStringLiteral("3,"), kRub, QStringLiteral("три руб.  коп.")},
        // The kopecks are taken as they are, after the first separator.
        {QStringLiteral("1.2.3"), kRub, QStringLiteral("один руб. 2.3 коп.")},
        {QStringLiteral("1,2,3"), kRub, QStringLiteral("один руб. 2,3 коп.")},
        {QStringLiteral("100.5 "), kRub, QStringLiteral("сто руб. 5  коп.")},
        {QStringLiteral("21000,999"), kUah, QStringLiteral("двадцать одна тысяча грн. 999 коп.")},
        // "." goes first: the "," left in the whole part is no digit.
        {QStringLiteral("12,5.3"), kRub, QStringLiteral("error: ',' is not a valid integer value")},
    };
    // The amount text is streamed on failure; the currency can be read from the expected words.
    for (const auto &c : cases)
        EXPECT_EQ(wordsOrError([&] { return sumInWords(c.text, c.currency); }), c.words)
            << c.text.toStdString();
}

// Rank picks the scale word: 0 none, 1 тысяча, 2 миллион, 3 миллиард, 4 триллион. A zero hundreds
// digit leaves a leading blank, as " одна тысяча" for "001" at rank 1 against "сто тысяч" for
// "100". A group worth zero gives an empty string, even at a rank that has a scale word. A blank
// in the hundreds or tens place reads as zero ("0 5" is "пять"), but a blank in the units place of
// a group that is not all blank is an error.
TEST(NumberWords, OneGroupWithItsScaleWord)
{
    const struct
    {
        QString group;
        int rank;
        QString words;
    } cases[] = {
        {QStringLiteral("   "), 1, QString()},
        {QStringLiteral("000"), 4, QString()},
        {QStringLiteral("  0"), 1, QString()},
        {QStringLiteral("001"), 0, QStringLiteral(" один")},
        {QStringLiteral("001"), 1, QStringLiteral(" одна тысяча")},
        {QStringLiteral("002"), 1, QStringLiteral(" две тысячи")},
        {QStringLiteral("014"), 1, QStringLiteral(" четырнадцать тысяч")},
        {QStringLiteral("100"), 1, QStringLiteral("сто тысяч")},
        {QStringLiteral("001"), 2, QStringLiteral(" один миллион")},
        {QStringLiteral("003"), 3, QStringLiteral(" три миллиарда")},
        {QStringLiteral("010"), 2, QStringLiteral(" десять миллионов")},
        {QStringLiteral("100"), 4, QStringLiteral("сто триллионов")},
        {QStringLiteral("342"), 3, QStringLiteral("триста сорок два миллиарда")},
        {QStringLiteral("0 5"), 0, QStringLiteral(" пять")},
        {QStringLiteral(" 1 "), 0, QStringLiteral("error: ' ' is not a valid integer value")},
        {QStringLiteral("00 "), 2, QStringLiteral("error: ' ' is not a valid integer value")},
    };
    // Both the group and its rank are streamed, since the same group is checked at several ranks.
    for (const auto &c : cases)
        EXPECT_EQ(wordsOrError([&] { return groupInWords(c.group, c.rank); }), c.words)
            << c.group.toStdString() << ' ' << c.rank;
}
