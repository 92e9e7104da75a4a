#pragma once

#include "clock/organizer/logic/MonthGrid.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QWidget>

namespace vremix::organizer {

// A read-only calendar of as many months as fit, side by side and in rows,
// with week numbers. A click selects a day; a shift-click or a drag selects
// the days from the first day to the one under the mouse. Arrows, Page Up and
// Page Down, Home and End move the selected day, with Shift the range.
// Qt's own calendar shows one month and selects no range.
class BigCalendar : public QWidget
{
    Q_OBJECT
public:
    struct Colours
    {
        QColor background{Qt::white};
        QColor text{0x00, 0x00, 0x80};            // navy
        QColor titleBackground{0x00, 0x80, 0x80}; // teal
        QColor titleText{0x00, 0xFF, 0x00};       // lime
        QColor monthBackground{0xA6, 0xCA, 0xF0}; // sky blue
        QColor trailingText{0x80, 0x80, 0x80};    // days of the months around
    };

    // Shows the month of `today` first, with today selected. Names and the
    // date under the months are in `locale`'s words; weeks start on Monday.
    BigCalendar(QDate today, QLocale locale, QWidget *parent = nullptr);

    void setColours(const Colours &colours);
    const Colours &colours() const { return m_colours; }

    void setToday(QDate today);
    QDate today() const { return m_today; }

    // Shows the months from the month of `date` on.
    void setFirstMonth(QDate date);
    QDate firstMonth() const { return m_first; }
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    int monthCount() const { return m_cols * m_rows; }
    MonthGrid month(int index) const;
    // "Декабрь 2026": the month's own name, as a calendar page heads it.
    QString monthTitle(int index) const;
    QString weekdayName(int column) const;
    QString todayText() const;

    // Selects the days from `first` to `last` and brings `last` into view.
    void setSelection(QDate first, QDate last);
    QDate selectionStart() const { return m_range.first; }
    QDate selectionEnd() const { return m_range.last; }
    // The longest range a person can select (the platform control's 31).
    void setMaxSelectDays(int days) { m_maxDays = days; }
    int maxSelectDays() const { return m_maxDays; }

    // Where things are drawn, in widget coordinates. A day is shown in its own
    // month; the first month also shows the days before it and the last the
    // days after it. Empty when not shown.
    QRect dayRect(QDate date) const;
    QRect weekNumberRect(int month, int row) const;
    QRect previousRect() const;
    QRect nextRect() const;
    QRect todayRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Metrics
    {
        int cellW, cellH, titleH, headerH, gap, margin, todayH;
    };
    Metrics baseMetrics() const;
    void relayout();
    QRect monthRect(int index) const;
    QRect dayArea(int index) const; // the six weeks of days, week numbers excluded
    QDate dayAt(QPoint pos) const;
    bool isShown(int index, QDate date) const;
    void select(DayRange range);
    void moveCursor(QDate to, bool extend, bool scroll);
    void scrollMonths(int months);
    void ensureVisible(QDate date);
    QDate lastShownDay() const;

    QLocale m_locale;
    Colours m_colours;
    QDate m_today;
    QDate m_first; // the first of the first month shown
    DayRange m_range;
    QDate m_anchor; // where a shift-click or a drag starts from
    QDate m_cursor; // the moving end
    int m_maxDays = 31;
    bool m_dragging = false;

    int m_cols = 1;
    int m_rows = 1;
    Metrics m_m{};
    int m_left = 0;
    int m_top = 0;
};

} // namespace vremix::organizer
