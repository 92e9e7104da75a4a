#pragma once

#include "clock/organizer/logic/DiaryBook.h"
#include "common/DateTime.h"
#include "common/ui/ToolWindow.h"

#include <QDate>
#include <QTimer>

#include <functional>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vremix {
class Prompts;
}

namespace vremix::organizer {

// "Ежедневник ": a note and a schedule of quarter hours for every day.
class DiaryWindow : public ToolWindow
{
    Q_OBJECT
public:
    DiaryWindow(const QString &diaryFile, std::function<QDate()> today, FormatSettings display,
                Prompts &prompts, std::function<void(int)> showHelp, QWidget *parent = nullptr);
    ~DiaryWindow() override;

    static QString windowName() { return QStringLiteral("Ежедневник "); }
    static constexpr int kHelpTopic = 10;
    // Typing goes to disk once it pauses this long, and always when the day
    // changes or the window closes.
    static constexpr int kSaveDelayMs = 1500;

    QCalendarWidget *calendar() const { return m_calendar; }
    QLabel *dayLabel() const { return m_dayLabel; }
    QTabWidget *tabs() const { return m_tabs; }
    QPlainTextEdit *note() const { return m_note; }
    QTableWidget *schedule() const { return m_schedule; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *saveScheduleButton() const { return m_saveSchedule; }
    QTimer &saveTimer() { return m_saveTimer; }

    QDate day() const { return m_day; }
    void loadDay(QDate day);
    void saveSchedule();
    void clearNote();
    // Writes what is still in memory; false (after saying so once) when the
    // file could not be written.
    bool flush();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void noteChanged();
    void tabChanged(int index);

    DiaryBook m_book;
    std::function<QDate()> m_today;
    FormatSettings m_display;
    Prompts &m_prompts;
    QDate m_day;
    DiaryBook::SlotFlags m_stored{};
    QTimer m_saveTimer;
    bool m_problemShown = false;

    QCalendarWidget *m_calendar;
    QLabel *m_dayLabel;
    QPushButton *m_clear;
    QPushButton *m_saveSchedule;
    QTabWidget *m_tabs;
    QPlainTextEdit *m_note;
    QTableWidget *m_schedule;
};

} // namespace vremix::organizer
