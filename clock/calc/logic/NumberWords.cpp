/*
 * Spells digit texts in Russian words group by group. integerInWords pads or cuts the text to 15
 * characters and hands each three-character slice, with its rank, to groupInWords. sumInWords
 * splits off the kopecks and spells the whole part the same way. groupInWords takes the hundreds,
 * the tens or a teen, and the units from the tables below, then appends the scale word with an
 * ending chosen by the last two digits. A character that has to be a digit and is not throws
 * ConvertError through digit().
 */
#include "clock/calc/logic/NumberWords.h"

#include "common/NumberText.h"

#include <stdexcept>

namespace vremix::calc {
namespace {

// kHundreds, kTens and the units tables are indexed by the digit itself, with empty entries where
// that digit adds no word; kTens is also empty at 1 because 10..19 come from kTeens, which is
// indexed by the units digit.
const char16_t *const kHundreds[] = {u"",          u"сто",      u"двести",   u"триста",
                                     u"четыреста", u"пятьсот",  u"шестьсот", u"семьсот",
                                     u"восемьсот", u"девятьсот"};
const char16_t *const kTens[] = {
    u"",          u"",           u"двадцать",  u"тридцать",    u"сорок",
    u"пятьдесят", u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"};
const char16_t *const kTeens[] = {u"десять",       u"одиннадцать", u"двенадцать",  u"тринадцать",
                                  u"четырнадцать", u"пятнадцать",  u"шестнадцать", u"семнадцать",
                                  u"восемнадцать", u"девятнадцать"};
const char16_t *const kUnitsMasculine[] = {u"",     u"один",  u"два",  u"три",    u"четыре",
                                           u"пять", u"шесть", u"семь", u"восемь", u"девять"};
// Rank 1 takes these feminine forms (одна, две) because тысяча is feminine; every other rank uses
// the masculine table.
const char16_t *const kUnitsFeminine[] = {u"",     u"одна",  u"две",  u"три",    u"четыре",
                                          u"пять", u"шесть", u"семь", u"восемь", u"девять"};
// Rank 1 to 4, the blank in front included.
const char16_t *const kScale[] = {u"", u" тысяч", u" миллион", u" миллиард", u" триллион"};

// A character read as a number: only "0".."9" are digits.
int digit(QChar c)
{
    // Anything outside '0'..'9' throws, a blank included, so callers test for blanks before
    // calling this where a blank is allowed.
    if (c < u'0' || c > u'9')
        throw ConvertError(invalidIntegerMessage(QString(c)));
    return c.unicode() - u'0';
}

bool isBlankOrZero(QChar c)
{
    return c == u' ' || c == u'0';
}

} // namespace

QString groupInWords(QStringView group, int rank)
{
    if (group.size() != 3 || rank < 0 || rank > 4)
        throw std::invalid_argument("a group is three characters of rank 0 to 4");
    const QChar a = group[0];
    const QChar b = group[1];
    const QChar c = group[2];
    // A group worth nothing has no words and no scale word. Leading zeros
    // count as nothing too: "0000" is not "тысяч".
    if (group == u"   " || (isBlankOrZero(a) && isBlankOrZero(b) && c == u'0'))
        return QString();

    QString out;
    if (!isBlankOrZero(a))
        out += kHundreds[digit(a)];
    // A 1 in the tens place makes the units digit select the teen word, and the units word below
    // is then skipped.
    if (b == u'1') {
        out += u' ';
        out += kTeens[digit(c)];
    } else if (!isBlankOrZero(b)) {
        out += u' ';
        out += kTens[digit(b)];
    }
    // A units digit of 0 adds no word, and after a teen the unit is already spoken.
    if (c != u'0' && b != u'1') {
        out += u' ';
        out += rank == 1 ? kUnitsFeminine[digit(c)] : kUnitsMasculine[digit(c)];
    }

    // Rank 0 has no scale word.
    if (rank == 0)
        return out;
    out += kScale[rank];
    // Endings follow the last two digits: 21 thousand ends "тысяча", 23 "тысячи", 25 or 12
    // "тысяч"; for millions and above, 1 adds nothing, 2..4 add "а", and any other digit or any
    // teen adds "ов".
    const bool few = c == u'2' || c == u'3' || c == u'4';
    if (rank == 1) {
        if (b != u'1')
            out += c == u'1' ? u"а" : few ? u"и" : u"";
    } else if (b == u'1') {
        out += u"ов";
    } else {
        out += c == u'1' ? u"" : few ? u"а" : u"ов";
    }
    return out;
}

QString integerInWords(const QString &digits)
{
    // Only the last 15 characters count; those before are ignored unread.
    const QString field = digits.size() < 15 ? digits.rightJustified(15, u' ') : digits.right(15);
    QString out;
    for (int rank = 4; rank >= 0; --rank) {
        out += u' ';
        // (4 - rank) * 3 puts rank 4 at characters 0..2 and rank 0 at 12..14; every group, even an
        // empty one, is preceded by a blank, which is where the double blanks inside the result
        // come from.
        out += groupInWords(QStringView(field).mid((4 - rank) * 3, 3), rank);
    }
    out += u' ';

    // Blanks off both ends; runs of them inside stay.
    qsizetype from = 0;
    qsizetype to = out.size();
    while (from < to && out[from] == u' ')
        ++from;
    while (to > from && out[to - 1] == u' ')
        --to;
    return out.mid(from, to - from);
}

QString sumInWords(const QString &text, const QString &currency)
{
    // A "." is looked for first, so in "1,234.50" the kopecks are "50" and the whole part is
    // "1,234", whose comma then throws in digit().
    qsizetype separator = text.indexOf(u'.');
    if (separator < 0)
        separator = text.indexOf(u',');
    // The kopecks are copied unchecked, whatever their length or characters.
    const QString kopecks = separator < 0 ? QStringLiteral("00") : text.mid(separator + 1);
    const QString whole = separator < 0 ? text : text.left(separator);
    return integerInWords(whole) + u' ' + currency + u' ' + kopecks + u" коп.";
}

} // namespace vremix::calc
