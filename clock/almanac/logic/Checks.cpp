/*
 * Holds three separate memo checks. A taxpayer number is decoded into a birth date and sex, a
 * body-weight estimate is formatted with the caller's decimal separator, and a banknote serial is
 * checked by its repeated digit sum. A wrong length or a non-positive weight returns a prompt text
 * instead of a result.
 */
#include "clock/almanac/logic/Checks.h"

#include "common/NumberText.h"

#include <cmath>

namespace vremix::almanac {

namespace {

QString twoDecimals(double value, QChar separator)
{
    // Half away from zero, as the old number formatting rounded.
    const double rounded = std::round(value * 100.0) / 100.0;
    // The value is rounded first and then fixed to two places: 1.125 → 112.5 → 113 → "1.13", and
    // with ',' as the separator "1,13".
    QString text = QString::number(rounded, 'f', 2);
    text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace

TaxCode decodeTaxCode(const QString &text)
{
    if (text.size() != 10)
        return {std::nullopt, {QStringLiteral("Введите 10 цифр кода")}};
    const int days = strToInt(text.left(5));
    TaxCode code;
    // Day 1 is 1 Jan 1900, so day 0 falls on 31 Dec 1899.
    code.birthDate = QDate(1900, 1, 1).addDays(qint64(days) - 1);
    const int sex = strToInt(text.mid(8, 1));
    // Takes indexes 6 to 8, so the three characters end with the sex digit; index 5 is read
    // nowhere.
    const QString number = text.mid(6, 3);
    if (sex % 2 != 0)
        code.memo = {QStringLiteral("Пол мужской."),
                     number + QStringLiteral(" зарегистрированый с таким днем рождения.")};
    else
        code.memo = {QStringLiteral("Пол женский."),
                     number + QStringLiteral(" зарегистрированная с таким днем рождения.")};
    return code;
}

QStringList weightReport(double height, double age, double weight, bool male,
                         QChar decimalSeparator)
{
    // Written as !(weight > 0) so that a NaN weight is refused too.
    if (!(weight > 0))
        return {QStringLiteral("Введите вес больше нуля: при нулевом весе расчёт невозможен.")};
    const double ideal =
        male ? (3 * height - 450 + age) * 0.25 + 45 : (3 * height - 450 + age) * 0.225 + 40.4;
    // Worked: a man of 180 cm and 30 years has ideal = (540 − 450 + 30) × 0.25 + 45 = 75. At 80
    // kg, fat = 5/80 × 100 + 15 = 21.25 and density = 78.75 × 11 + 21.25 × 8.9 = 1055.375.
    const double fat = (weight - ideal) / weight * 100 + (male ? 15 : 22);
    const double density = (100 - fat) * 11 + fat * 8.9;
    const double volume = weight / density;
    const double surface = 0.0003207 * std::pow(height, 0.3) *
                           std::pow(1000 * weight, (35.75 - std::log10(weight)) / 53.2);
    // Any infinite or NaN figure, for instance from pow with a negative height, replaces the whole
    // report.
    for (double v : {ideal, fat, density, volume, surface}) {
        if (!std::isfinite(v))
            return {QStringLiteral("С такими ростом, возрастом и весом расчёт невозможен: "
                                   "проверьте введённые числа.")};
    }
    const auto n = [decimalSeparator](double v) { return twoDecimals(v, decimalSeparator); };
    return {QStringLiteral("Идеальная масса для Вас : ") + n(ideal) + QStringLiteral(" кг."),
            QStringLiteral("Текущее состояние:"),
            QStringLiteral("Приблизительный процент жира : ") + n(fat),
            QStringLiteral("Средняя плотность тела : ") + n(density) + QStringLiteral(" кг/куб.м."),
            QStringLiteral("(для сравнения: вода - 1000 кг/куб.м, жир - 890 кг/куб.м, мускулы - "
                           "1100 кг/куб.м)."),
            QStringLiteral("Приблизительный объём тела : ") + n(volume) + QStringLiteral(" куб.м."),
            QStringLiteral("Приблизительная площадь тела : ") + n(surface) +
                QStringLiteral(" кв.м.")};
}

QString euroCheck(const QString &letter, const QString &digits)
{
    if (digits.size() != 11)
        return QStringLiteral("Введите букву и 11 цифр");
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // indexOf gives −1 for anything that is not a letter, so total starts at 0; 'a' gives 1 and
    // 'z' gives 26.
    int total = int(alphabet.indexOf(letter.toLower())) + 1;
    if (letter.size() != 1)
        total = 0;
    for (QChar c : digits)
        total += strToInt(QString(c));
    // Repeated digit sums: 53 → 8 is accepted, while 99 → 18 → 9 is rejected.
    while (total > 9) {
        int sum = 0;
        for (int t = total; t > 0; t /= 10)
            sum += t % 10;
        total = sum;
    }
    return total == 8 ? QStringLiteral("Номер верный!")
                      : QStringLiteral("Номер неправильный! (купюра поддельная?).");
}

} // namespace vremix::almanac
