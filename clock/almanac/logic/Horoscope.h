#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace vremix::almanac {

// What the window "Биоритмы" tells of one person from the birth date alone,
// and the time lived up to the chart date.

// Divisible by 4 and not by 100, or divisible by 400.
bool isLeapYear(int year);
// "Високосный" or "Не високосный".
QString leapYearText(int year);

// "Весы (Воздух)" and the like, by month and day.
QString zodiacSign(int month, int day);
// The tree of the druid horoscope, by month and day; every day of the year,
// 29 February included, has exactly one.
QString druidTree(int month, int day);

// The Chinese calendar by the year alone (its new year is not looked at):
// the colour "Красного(ой)" and the animal "Дракона" for 2024.
QString chineseColour(int year);
QString chineseAnimal(int year);

// Whole days from the birth date to the chart date, negative before birth.
qint64 daysLived(QDate birth, QDate chart);
// The days as years of 365.25 days, rounded to the hundredth, without
// trailing zeros: "50,21", "50,2", "50", "-0,5".
QString yearsLivedText(qint64 days, QChar decimalSeparator);

// Every text field of one person's column.
struct PersonReading
{
    QString year;
    QString zodiac;
    QString druid;
    QString chineseColour;
    QString chineseAnimal;
    QString yearsLived;
    QString daysLived;
};

PersonReading readPerson(QDate birth, QDate chart, QChar decimalSeparator);

} // namespace vremix::almanac
