/*
 * Tests the almanac's checks. A 10-digit tax code is decoded to a birth date and sex. A
 * body-weight report is formatted with either decimal separator and guarded against zero or
 * negative input. A euro note's serial number is checked by its letter and digits.
 */
#include "clock/almanac/logic/Checks.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::almanac;

namespace {

TEST(TaxCode, DecodesBirthDateAndSex)
{
    struct Case
    {
        const char *code;
        QDate date;
        const char *first, *second;
    } cases[] = {
        {"3000012345", QDate(1982, 2, 19), "Пол женский.",
         "234 зарегистрированная с таким днем рождения."},
        {"0000100010", QDate(1900, 1, 1), "Пол мужской.",
         "001 зарегистрированый с таким днем рождения."},
        {"2500000090", QDate(1968, 6, 12), "Пол мужской.",
         "009 зарегистрированый с таким днем рождения."},
    };
    // Traced from the cases: the first five digits count days, with 00001 giving the earliest
    // date. The ninth digit's parity gives the sex, odd for men and even for women. Digits six to
    // eight are repeated as the registration number.
    for (const Case &c : cases) {
        const TaxCode code = decodeTaxCode(QString::fromLatin1(c.code));
        EXPECT_EQ(code.birthDate, c.date) << c.code;
        EXPECT_EQ(code.memo, (QStringList{QString::fromUtf8(c.first), QString::fromUtf8(c.second)}))
            << c.code;
    }
}

TEST(TaxCode, WrongLengthAndNonDigits)
{
    for (const char *text : {"", "123456789", "12345678901"}) {
        const TaxCode code = decodeTaxCode(QString::fromLatin1(text));
        EXPECT_FALSE(code.birthDate) << text;
        EXPECT_EQ(code.memo, QStringList{QStringLiteral("Введите 10 цифр кода")}) << text;
    }
    // Digits are read where numbers are; a letter there is the platform's error.
    try {
        decodeTaxCode(QStringLiteral("12a4567890"));
        ADD_FAILURE() << "no error";
    } catch (const ConvertError &e) {
        // The message quotes all of the first five characters, the part read as the day count.
        EXPECT_EQ(e.message(), QStringLiteral("'12a45' is not a valid integer value"));
    }
    EXPECT_THROW(decodeTaxCode(QStringLiteral("12345678x0")), ConvertError);
    // Characters 6, 7, 8 and 10 are only shown, never read.
    EXPECT_NO_THROW(decodeTaxCode(QStringLiteral("12345abc1z")));
}

TEST(Weight, TheWorkedExampleInBothSeparators)
{
    // The last argument is the decimal separator used in every figure; report[4] is left
    // unchecked.
    const QStringList report = weightReport(180, 30, 80, true, u',');
    ASSERT_EQ(report.size(), 7);
    EXPECT_EQ(report[0], QStringLiteral("Идеальная масса для Вас : 75,00 кг."));
    EXPECT_EQ(report[1], QStringLiteral("Текущее состояние:"));
    EXPECT_EQ(report[2], QStringLiteral("Приблизительный процент жира : 21,25"));
    EXPECT_EQ(report[3], QStringLiteral("Средняя плотность тела : 1055,38 кг/куб.м."));
    EXPECT_EQ(report[5], QStringLiteral("Приблизительный объём тела : 0,08 куб.м."));
    EXPECT_EQ(report[6], QStringLiteral("Приблизительная площадь тела : 2,01 кв.м."));
    EXPECT_EQ(weightReport(180, 30, 80, true, u'.')[3],
              QStringLiteral("Средняя плотность тела : 1055.38 кг/куб.м."));

    // A woman of the same figures: I = (540 - 450 + 30) * 0.225 + 40.4 = 67.4.
    const QStringList woman = weightReport(180, 30, 80, false, u',');
    EXPECT_EQ(woman[0], QStringLiteral("Идеальная масса для Вас : 67,40 кг."));
    EXPECT_EQ(woman[2], QStringLiteral("Приблизительный процент жира : 37,75"));
}

TEST(Weight, NoDivisionByZero)
{
    // A zero or negative weight returns a single message line instead of figures divided by it.
    for (double weight : {0.0, -5.0}) {
        const QStringList report = weightReport(180, 30, weight, true, u',');
        ASSERT_EQ(report.size(), 1);
        EXPECT_TRUE(report[0].contains(QStringLiteral("больше нуля")));
    }
    // A negative height gives no surface area: said, not shown as "nan".
    const QStringList report = weightReport(-180, 30, 80, true, u',');
    ASSERT_EQ(report.size(), 1);
    EXPECT_FALSE(report[0].contains(QStringLiteral("nan")));
}

TEST(Euro, LetterAndDigitSum)
{
    struct Case
    {
        const char *letter, *digits, *result;
    } cases[] = {
        {"Z", "99999990000", "Номер верный!"}, // 26 + 63 = 89 -> 17 -> 8
        {"z", "99999990000", "Номер верный!"},
        {"A", "00000000000", "Номер неправильный! (купюра поддельная?)."},
        {"", "00000000008", "Номер верный!"},  // no letter counts 0
        {"ж", "00000000008", "Номер верный!"}, // nor does one outside a..z
        {"A", "0000000000", "Введите букву и 11 цифр"},
        {"A", "000000000000", "Введите букву и 11 цифр"},
    };
    // Valid means the letter's place in a..z, in either case, plus the sum of the eleven digits,
    // summed digit by digit down to one digit, is 8. A missing or non-Latin letter adds nothing.
    for (const Case &c : cases)
        EXPECT_EQ(euroCheck(QString::fromUtf8(c.letter), QString::fromUtf8(c.digits)),
                  QString::fromUtf8(c.result))
            << c.letter << " " << c.digits;
    // A non-digit among the eleven throws instead of returning a message.
    EXPECT_THROW(euroCheck(QStringLiteral("A"), QStringLiteral("0000000000x")), ConvertError);
}

} // namespace
