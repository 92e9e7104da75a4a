#pragma once

#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/organizer/logic/InfoContent.h"

#include <QWidget>

#include <functional>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;

namespace vremix::organizer {

// The small window beside the clock: today's date, the month, the mail
// check's latest findings and the ping monitor's latest results. It is made
// once at the start and only shown and hidden after that.
class InfoWindow : public QWidget, public clock::InfoPopup
{
    Q_OBJECT
public:
    // `beforeShow` runs before the window is measured for showing (the
    // program's skin, which the idle clock leaves until a window needs it).
    InfoWindow(FormatSettings display, QString pingResultsPath, std::function<InfoInputs()> inputs,
               std::function<void()> beforeShow = {}, QWidget *parent = nullptr);

    QSize popupSize() const override;
    void showPopupAt(QPoint topLeft) override;
    void closePopup() override;

    // Fills the window from the current state and sizes it to its contents.
    void fill();

    QLabel *header() const { return m_header; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QPlainTextEdit *mailMemo() const { return m_mail; }
    QPlainTextEdit *pingMemo() const { return m_ping; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Header and calendar: the part that does not depend on the state.
    int headerHeight() const;
    int calendarHeight() const;
    int fixedHeight() const;
    void place(int mailHeight, int pingHeight);

    FormatSettings m_display;
    QString m_pingResultsPath;
    std::function<InfoInputs()> m_inputs;
    std::function<void()> m_beforeShow;
    QLabel *m_header;
    QCalendarWidget *m_calendar;
    QPlainTextEdit *m_mail;
    QPlainTextEdit *m_ping;
};

} // namespace vremix::organizer
