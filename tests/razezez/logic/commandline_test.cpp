/*
 * Table tests for NoteCommandLine::parse. It takes the whole argument list with the program first,
 * and reads the first argument after the program as a decimal note number that must fit in int. On
 * success, number holds the value and error is empty. On failure there is no number, and error
 * holds one line saying why, quoting the argument in a shortened and sanitized form.
 */
#include "razezez/logic/NoteCommandLine.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix::razezez;

TEST(NoteCommandLine, TheFirstArgumentIsADecimalNoteNumber)
{
    struct Case
    {
        QStringList arguments; // after the program
        int number;
    };
    // The accepted forms are an optional sign, leading zeros of any length and values up to either
    // end of the int range; any arguments after the first are ignored.
    const Case cases[] = {
        {{QStringLiteral("3")}, 3},
        {{QStringLiteral("7")}, 7},
        {{QStringLiteral("0")}, 0},
        {{QStringLiteral("-2")}, -2},
        {{QStringLiteral("+5")}, 5},
        {{QStringLiteral("03")}, 3},
        {{QStringLiteral("000000000000000000001")}, 1},
        {{QStringLiteral("2147483647")}, 2147483647},
        {{QStringLiteral("-2147483648")}, -2147483647 - 1},
        {{QStringLiteral("4"), QStringLiteral("junk")}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The program path comes first, as it does in argv, and is never read as the number.
        const NoteCommandLine line = NoteCommandLine::parse(
            QStringList{QStringLiteral("/opt/vremix/razezez")} + c.arguments);
        ASSERT_TRUE(line.number.has_value()) << line.error.toStdString();
        EXPECT_EQ(*line.number, c.number);
        EXPECT_TRUE(line.error.isEmpty());
    }
}

TEST(NoteCommandLine, WithoutANumberTheErrorLineSaysWhy)
{
    struct Case
    {
        QStringList arguments; // after the program
        QString error;
    };
    // Each message has one %1 slot, which is filled with the argument as the error line shows it.
    const QString notInteger = QStringLiteral("Ошибка!!!  Номер записки в командной строке должен "
                                              "быть целым числом, а не «%1»");
    const QString outOfRange = QStringLiteral("Ошибка!!!  Номер записки «%1» вне допустимых "
                                              "пределов (от -2147483648 до 2147483647)");
    // A missing argument and an empty one give the same message. Blanks, fractions, hex prefixes,
    // a lone sign or a doubled sign are not integers, while digits past the int range get the
    // range message. Worked case for the last entry: 50 x characters are shown as the first 40
    // followed by an ellipsis.
    const Case cases[] = {
        {{}, QStringLiteral("Ошибка!!!  Не указан номер записки в командной строке")},
        {{QString()}, QStringLiteral("Ошибка!!!  Не указан номер записки в командной строке")},
        {{QStringLiteral("abc")}, notInteger.arg(QStringLiteral("abc"))},
        {{QStringLiteral("3a")}, notInteger.arg(QStringLiteral("3a"))},
        {{QStringLiteral(" 3")}, notInteger.arg(QStringLiteral(" 3"))},
        {{QStringLiteral("3 ")}, notInteger.arg(QStringLiteral("3 "))},
        {{QStringLiteral("1.5")}, notInteger.arg(QStringLiteral("1.5"))},
        {{QStringLiteral("0x1F")}, notInteger.arg(QStringLiteral("0x1F"))},
        {{QStringLiteral("$1F")}, notInteger.arg(QStringLiteral("$1F"))},
        {{QStringLiteral("-")}, notInteger.arg(QStringLiteral("-"))},
        {{QStringLiteral("+-1")}, notInteger.arg(QStringLiteral("+-1"))},
        // Arabic-Indic three: a digit, but not a decimal one of ours.
        {{QStringLiteral("\u0663")}, notInteger.arg(QStringLiteral("\u0663"))},
        {{QStringLiteral("2147483648")}, outOfRange.arg(QStringLiteral("2147483648"))},
        {{QStringLiteral("-2147483649")}, outOfRange.arg(QStringLiteral("-2147483649"))},
        {{QStringLiteral("99999999999999999999")},
         outOfRange.arg(QStringLiteral("99999999999999999999"))},
        // What the window quotes is cut, and control and direction
        // characters show as '?'.
        {{QStringLiteral("a\nb\u202Ec")}, notInteger.arg(QStringLiteral("a?b?c"))},
        {{QString(50, u'x')}, notInteger.arg(QString(40, u'x') + u'…')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        const NoteCommandLine line =
            NoteCommandLine::parse(QStringList{QStringLiteral("razezez")} + c.arguments);
        // Every failing case yields no number at all, never a partial value.
        EXPECT_FALSE(line.number.has_value());
        EXPECT_EQ(line.error, c.error);
    }
}
