#pragma once

#include "clock/almanac/logic/Location.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace vremix {
class Prompts;
}

namespace vremix::almanac {

// The tab "Солнце, луна": sunrise, sunset and the day's length for a place and
// a date, and the lunar day by the calendar rule. Nothing is computed until
// "Считать"; a field that holds no number stops it with the conversion error
// and leaves the results as they were.
class SunMoonTab : public QWidget
{
    Q_OBJECT
public:
    SunMoonTab(const Location &location, QDate today, QChar decimalSeparator, Prompts &prompts,
               std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Солнце, луна"); }
    static constexpr int kHelpTopic = 28;

    // The fields' texts as they stand.
    Location location() const;

    void compute();

    QLineEdit *latitudeDegrees() const { return m_fields[0]; }
    QLineEdit *latitudeMinutes() const { return m_fields[1]; }
    QLineEdit *longitudeDegrees() const { return m_fields[2]; }
    QLineEdit *longitudeMinutes() const { return m_fields[3]; }
    QLineEdit *zone() const { return m_fields[4]; }
    QDateEdit *date() const { return m_date; }
    QPushButton *computeButton() const { return m_compute; }
    QPlainTextEdit *sun() const { return m_sun; }
    QSlider *slider() const { return m_slider; }
    QDateEdit *newMoon() const { return m_moonDates[0]; }
    QDateEdit *fullMoon() const { return m_moonDates[1]; }
    QDateEdit *nextNewMoon() const { return m_moonDates[2]; }

private:
    QWidget *makePlace();
    QWidget *makeMoon();

    QChar m_separator;
    Prompts &m_prompts;
    std::array<QLineEdit *, 5> m_fields{};
    QDateEdit *m_date = nullptr;
    QPushButton *m_compute = nullptr;
    QPushButton *m_help = nullptr;
    QPlainTextEdit *m_sun = nullptr;
    QSlider *m_slider = nullptr;
    std::array<QDateEdit *, 3> m_moonDates{};
};

} // namespace vremix::almanac
