#pragma once

#include <QCalendarWidget>
#include <QDateEdit>

namespace vremix::ui {

// A date field in the reader's long form ("понедельник, 14 декабря 2026 г.")
// that is typed and stepped as a person expects. Qt's own editing stumbles on
// the weekday: digits typed over the year are refused, and Up on the weekday
// stays inside its week or jumps back. Here digits fill the day, the month
// (also where its name is shown) and the year, a separator moves on to the
// next part, and the arrow keys step the date by the part under the caret:
// the weekday and the day by days, the month by months, the year by years.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(const QLocale &locale, QWidget *parent = nullptr);

    void stepBy(int steps) override;
    // Wide enough for the widest date of the format: the longest weekday and
    // month names, the widest digits.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The widest text a date can take in this field.
    QString widestText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    StepEnabled stepEnabled() const override;

private:
    enum class Part
    {
        Literal,
        Weekday,
        Day,
        Month,
        Year,
        Other
    };
    struct Piece
    {
        Part part;
        QString format; // a field of the display format, or the literal text
    };
    struct Span
    {
        Part part;
        int start;
        int length;
    };

    QList<Piece> pieces() const;
    // Where each part of the shown date stands; empty when the text is not
    // what the format gives, and Qt's own editing is left alone.
    QList<Span> spans() const;
    Part partAtCaret(const QList<Span> &spans) const;
    void moveTo(Part part, bool select);
    void typeDigit(int digit, QList<Span> spans);
    void nextPart();
    void setClamped(QDate date);
    void forgetTyping();

    // What has been typed into the current part, and the day asked for, which
    // a later month or year may have room for although the current one has not.
    struct Typing
    {
        Part part = Part::Literal;
        QString digits;
        int caret = -1;
        int day = 0;
        bool advanced = false; // the last digit filled its part and moved on
    } m_typing;
};

// The calendar that drops down from a date picker, tall enough for its six
// week rows under any skin (a skin's cell padding makes Qt's own size cut the
// last row).
class FullCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    using QCalendarWidget::QCalendarWidget;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int missingHeight(int height) const;
};

} // namespace vremix::ui
