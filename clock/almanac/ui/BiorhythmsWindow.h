#pragma once

#include "clock/almanac/logic/BiorhythmDates.h"
#include "common/DateTime.h"
#include "common/ui/ToolWindow.h"

#include <QDate>
#include <QImage>

#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vremix::almanac {

// The window "Биоритмы": two people side by side, each with the horoscope of
// the birth date, the time lived up to the chart date and three remembered
// dates, and both people's biorhythms in one chart for the week from the
// chart date, thick lines for the first person and thin ones for the second.
// The dates it keeps come in when it opens and go to `save` when it closes.
class BiorhythmsWindow : public ToolWindow
{
    Q_OBJECT
public:
    using Save = std::function<void(const BiorhythmDates &)>;

    BiorhythmsWindow(const BiorhythmDates &dates, QDate today, const FormatSettings &display,
                     Save save, std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Biorhythms"); }
    static constexpr int kHelpTopic = 12;

    // One person's column.
    struct Column
    {
        QDateEdit *birth = nullptr;
        QLineEdit *year = nullptr;
        QLineEdit *zodiac = nullptr;
        QLineEdit *druid = nullptr;
        QLineEdit *chineseColour = nullptr;
        QLineEdit *chineseAnimal = nullptr;
        QLineEdit *yearsLived = nullptr;
        QLineEdit *daysLived = nullptr;
        std::array<QPushButton *, kMemorySlots> memory{};
        std::array<QPushButton *, kMemorySlots> remember{};
    };
    const Column &column(int person) const { return m_columns[person]; }
    QPushButton *copyButton() const { return m_copy; }
    QCheckBox *linkBox() const { return m_link; }
    QCheckBox *refinedBox() const { return m_refined; }
    QDateEdit *chartDate() const { return m_chartDate; }
    // The dates under the chart's points 1 to 6.
    QLabel *dateLabel(int day) const { return m_dateLabels[day - 1]; }
    QLabel *chartView() const { return m_chartView; }
    const QImage &chart() const { return m_chart; }

    // What the window would keep if it closed now.
    BiorhythmDates dates() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeColumn(int person);
    QWidget *makeChartBox();
    // A slot's date lives in its caption while the window is open.
    void setSlotCaption(int person, int slot, QDate date);
    void birthChanged();
    void recallSlot(int person, int slot);
    void recompute();

    FormatSettings m_display;
    Save m_save;
    std::array<Column, kPeople> m_columns;
    QPushButton *m_copy = nullptr;
    QCheckBox *m_link = nullptr;
    QCheckBox *m_refined = nullptr;
    QPushButton *m_help = nullptr;
    QDateEdit *m_chartDate = nullptr;
    std::array<QLabel *, 6> m_dateLabels{};
    QLabel *m_chartView = nullptr;
    QImage m_chart;
};

} // namespace vremix::almanac
