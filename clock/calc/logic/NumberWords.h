#pragma once

#include <QString>
#include <QStringView>

// Whole numbers and sums in Russian words, in lower case, with no word for
// zero. A character that must be a digit and is not throws ConvertError
// ("'<character>' is not a valid integer value").
namespace vremix::calc {

// One group of three characters (hundreds, tens, units) of rank 0 (units) to
// 4 (trillions), with its scale word. Blanks in the first two places count as
// zeros; "   " and a group worth 0 give an empty text. Groups without a
// hundreds word begin with a blank.
QString groupInWords(QStringView group, int rank);

// The last 15 characters of a digit text (shorter texts are padded with
// blanks in front) as five groups, joined by blanks and trimmed at both ends.
// A missing group leaves its blank, so 1001 reads "одна тысяча  один".
QString integerInWords(const QString &digits);

// A sum: the whole part in words, then " руб. " (or the given mark), the text
// after the first "." (else the first ",") as it is, and " коп."; without a
// separator the kopecks are "00".
QString sumInWords(const QString &text, const QString &currency);

} // namespace vremix::calc
