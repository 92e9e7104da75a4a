/*
 * A date edit that reparses its own display format into pieces, maps them onto the shown text, and
 * then handles digits, separators and arrow steps per part instead of leaving them to QDateEdit.
 * pieces() splits the format, and spans() locates each piece in the current text. spans() returns
 * nothing when the text differs, and keyPressEvent and stepBy then fall back to the base class.
 * Typing state lives in m_typing: every digit updates it, and moving the caret, leaving the field
 * or any other key clears it. The companion calendar raises its height hints so all its rows fit.
 */
#include "common/ui/DatePicker.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTableView>

#include <algorithm>

namespace vremix::ui {

DatePicker::DatePicker(const QLocale &locale, QWidget *parent) : QDateEdit(parent)
{
    setLocale(locale);
    // The display format is the locale's long date form, so the weekday and the month can appear
    // as names.
    setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
    setCalendarPopup(true);
    // The calendar gets the same locale, so its names match those in the field.
    auto *calendar = new FullCalendar(this);
    calendar->setLocale(locale);
    setCalendarWidget(calendar);
}

QList<DatePicker::Piece> DatePicker::pieces() const
{
    QList<Piece> out;
    // Adjacent literal texts merge into one piece, so a space followed by a quoted text becomes a
    // single literal.
    const auto literal = [&out](const QString &text) {
        if (!out.isEmpty() && out.last().part == Part::Literal)
            out.last().format += text;
        else
            out.append({Part::Literal, text});
    };
    const QString f = displayFormat();
    // Example: "dddd, d MMMM yyyy 'г.'" gives Weekday "dddd", Literal ", ", Day "d", Literal " ",
    // Month "MMMM", Literal " ", Year "yyyy" and Literal " г.".
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            QString text;
            ++i;
            while (i < f.size()) {
                if (f[i] == u'\'') {
                    if (i + 1 < f.size() && f[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += f[i++];
            }
            // A quote pair with nothing between yields one literal quote; an unclosed quote takes
            // the rest of the format as literal text.
            literal(text.isEmpty() ? QStringLiteral("'") : text);
            continue;
        }
        // A run of one format letter is one field: "MMMM" is one Month piece, and three or more d
        // make the weekday name rather than the day number.
        if (QStringView(u"dMyhHmszaAt").contains(c)) {
            qsizetype j = i;
            while (j < f.size() && f[j] == c)
                ++j;
            const QString run = f.mid(i, j - i);
            // Time and other letters stay Other, which digit typing never targets.
            Part part = Part::Other;
            if (c == u'd')
                part = run.size() >= 3 ? Part::Weekday : Part::Day;
            else if (c == u'M')
                part = Part::Month;
            else if (c == u'y')
                part = Part::Year;
            out.append({part, run});
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return out;
}

QList<DatePicker::Span> DatePicker::spans() const
{
    const QDate d = date();
    QList<Span> out;
    QString text;
    // Each piece is rendered alone with the widget's locale and laid end to end. For Monday 14
    // December 2026 under "dddd, d MMMM yyyy", this puts Weekday at 0 length 6, Day at 8 length 2,
    // Month at 11 length 8 and Year at 20 length 4.
    for (const Piece &piece : pieces()) {
        const QString shown =
            piece.part == Part::Literal ? piece.format : locale().toString(d, piece.format);
        out.append({piece.part, int(text.size()), int(shown.size())});
        text += shown;
    }
    // If the piecewise rendering does not reproduce the edit's text exactly, the positions would
    // be wrong, so no spans are given.
    if (text != lineEdit()->text())
        return {};
    return out;
}

DatePicker::Part DatePicker::partAtCaret(const QList<Span> &spans) const
{
    // Literals are skipped, so a caret in one counts as the part before it. In the example above,
    // a caret at 10, just after "14", resolves to Day, and a caret at 0 resolves to Weekday.
    const int pos = lineEdit()->cursorPosition();
    const Span *before = nullptr;
    for (const Span &s : spans) {
        if (s.part == Part::Literal)
            continue;
        if (pos >= s.start && pos < s.start + s.length)
            return s.part;
        if (s.start + s.length <= pos)
            before = &s; // the caret just after a part belongs to it
    }
    // A caret before every part falls to the first part; with no parts at all the result is
    // Literal.
    if (before)
        return before->part;
    for (const Span &s : spans) {
        if (s.part != Part::Literal)
            return s.part;
    }
    return Part::Literal;
}

void DatePicker::moveTo(Part part, bool select)
{
    // Only the first span of the requested part is used; if the format lacks that part, the caret
    // stays.
    for (const Span &s : spans()) {
        if (s.part != part)
            continue;
        if (select)
            lineEdit()->setSelection(s.start, s.length);
        else
            lineEdit()->setCursorPosition(s.start);
        return;
    }
}

void DatePicker::setClamped(QDate d)
{
    // Invalid dates are ignored, so callers may build a date that does not exist without touching
    // the field.
    if (d.isValid())
        setDate(std::clamp(d, minimumDate(), maximumDate()));
}

void DatePicker::forgetTyping()
{
    m_typing = {};
}

void DatePicker::nextPart()
{
    // Finds the first day, month or year piece after the first piece of m_typing.part; when that
    // part is Literal, the search starts after the first literal. With no later part, m_typing is
    // left as it was, which typeDigit checks.
    const QList<Piece> all = pieces();
    bool passed = false;
    for (const Piece &piece : all) {
        if (passed &&
            (piece.part == Part::Day || piece.part == Part::Month || piece.part == Part::Year)) {
            m_typing.part = piece.part;
            m_typing.digits.clear();
            moveTo(piece.part, false);
            // The caret is recorded after the move, so the next digit counts as continuing this
            // entry.
            m_typing.caret = lineEdit()->cursorPosition();
            return;
        }
        if (piece.part == m_typing.part)
            passed = true;
    }
}

void DatePicker::typeDigit(int digit, QList<Span> spans)
{
    if (lineEdit()->cursorPosition() != m_typing.caret)
        forgetTyping(); // the caret was moved: a new entry begins
    Part part = partAtCaret(spans);
    // A selection of the whole text, or a caret on the weekday or a time field, sends the digit to
    // the format's first numeric part.
    const bool whole = lineEdit()->selectedText().size() == lineEdit()->text().size();
    if (whole || (part != Part::Day && part != Part::Month && part != Part::Year)) {
        // Over the weekday or the whole text, a date is typed from its first part.
        for (const Piece &piece : pieces()) {
            if (piece.part == Part::Day || piece.part == Part::Month || piece.part == Part::Year) {
                part = piece.part;
                break;
            }
        }
    }
    // Switching parts discards the digits collected for the previous one.
    if (part != m_typing.part) {
        m_typing.part = part;
        m_typing.digits.clear();
    }
    m_typing.digits += QChar(u'0' + digit);

    const QDate d = date();
    const auto dayIn = [this, d](int year, int month) {
        // The day last typed wins over the current one, then is cut to the month's length. Typing
        // day 31 in April shows 30; typing month 5 afterwards gives 31 May.
        const int want = m_typing.day > 0 ? m_typing.day : d.day();
        return std::min(want, QDate(year, month, 1).daysInMonth());
    };
    bool advance = false;
    int value = m_typing.digits.toInt();
    switch (part) {
    case Part::Day:
        // A value past 31 restarts the part with the new digit alone: "4" then "5" gives 5, not
        // 45.
        if (value > 31) {
            m_typing.digits = QString::number(digit);
            value = digit;
        }
        if (value > 0) {
            m_typing.day = value;
            // m_typing.day keeps the full request even when the current month is shorter.
            setClamped(QDate(d.year(), d.month(), std::min(value, d.daysInMonth())));
            // A day above 3 cannot take a second digit, so it moves on at once: "4" advances,
            // while "3" waits for a possible 30 or 31.
            advance = m_typing.digits.size() == 2 || value > 3;
        }
        break;
    case Part::Month:
        if (value > 12) {
            m_typing.digits = QString::number(digit);
            value = digit;
        }
        if (value > 0) {
            setClamped(QDate(d.year(), value, dayIn(d.year(), value)));
            // Likewise a month above 1 is complete: "2" advances, while "1" waits for 10 to 12.
            advance = m_typing.digits.size() == 2 || value > 1;
        }
        break;
    case Part::Year:
        // A year shows once its four digits are in.
        if (m_typing.digits.size() == 4) {
            // Year 0000 is not applied, but the entry still advances.
            if (value > 0)
                setClamped(QDate(value, d.month(), dayIn(value, d.month())));
            advance = true;
        }
        break;
    default:
        break;
    }
    // Zeros alone, such as "00" in the day, are dropped, so the next digit starts afresh instead
    // of building on them.
    if (m_typing.digits.size() >= 2 && value == 0)
        m_typing.digits.clear();

    if (advance) {
        // Keeps the filled part so the check below can tell whether nextPart found a later one.
        const Part from = m_typing.part;
        nextPart();
        // The last part stays where it is and takes a new entry.
        if (m_typing.part == from) {
            m_typing.digits.clear();
            moveTo(from, false);
        }
        m_typing.advanced = true;
    } else {
        // setDate may change the text's length, so the caret returns to the start of the part just
        // typed.
        moveTo(part, false);
        m_typing.advanced = false;
    }
    m_typing.caret = lineEdit()->cursorPosition();
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    // Spans are computed once per key and passed down, so all handling sees the text as it was
    // before the key.
    const QList<Span> shown = spans();
    // When the text does not match the format, or the field is read-only, every key goes to
    // QDateEdit.
    if (shown.isEmpty() || isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The keypad flag is dropped so keypad digits and separators count as plain ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QString text = event->text();
    if ((mods == Qt::NoModifier || mods == Qt::ShiftModifier) && text.size() == 1 &&
        text[0].isPrint()) {
        const QChar c = text[0];
        if (c >= u'0' && c <= u'9') {
            typeDigit(c.unicode() - u'0', shown);
        } else if (QStringView(u"., /-:").contains(c)) {
            // A separator ends the part; right after a part filled itself it
            // is the separator the person would have typed anyway.
            const bool typing = lineEdit()->cursorPosition() == m_typing.caret;
            // Typing "4" fills the day and jumps to the month; a "." right after is then swallowed
            // instead of skipping the month too.
            if (!(typing && m_typing.advanced)) {
                if (!typing) {
                    forgetTyping();
                    // A moved caret starts from the part under it, so the separator moves on from
                    // there.
                    m_typing.part = partAtCaret(shown);
                }
                nextPart();
            }
            // Digits short of a whole part are dropped, also in the last part.
            m_typing.digits.clear();
            m_typing.advanced = false;
            m_typing.caret = lineEdit()->cursorPosition();
        }
        // Other characters would only break the date.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // The field always holds a whole date.
        forgetTyping();
        event->accept();
        return;
    }
    // Any other key, such as an arrow, Tab or Home, ends the entry and is handled by QDateEdit.
    forgetTyping();
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field ends the entry, so coming back starts a new one.
    forgetTyping();
    QDateEdit::focusOutEvent(event);
}

void DatePicker::stepBy(int steps)
{
    const QList<Span> shown = spans();
    if (shown.isEmpty()) {
        QDateEdit::stepBy(steps);
        return;
    }
    // Stepping ends any typed entry.
    forgetTyping();
    const Part part = partAtCaret(shown);
    const QDate d = date();
    // Weekday, Day and Literal fall to the default and step by days. Month steps use
    // QDate::addMonths, so Up on 31 January gives the last day of February.
    switch (part) {
    case Part::Month:
        setClamped(d.addMonths(steps));
        break;
    case Part::Year:
        setClamped(d.addYears(steps));
        break;
    case Part::Other:
        // Time and other fields are left to Qt's stepping, and the selection is not changed.
        QDateEdit::stepBy(steps);
        return;
    default:
        setClamped(d.addDays(steps));
        break;
    }
    // The stepped part is selected afterwards, so repeated steps keep acting on it.
    moveTo(part, true);
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // Up and down depend only on the date's distance to the limits, whatever part the caret is on.
    StepEnabled enabled = StepNone;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}

QString DatePicker::widestText() const
{
    const QFontMetrics fm = fontMetrics();
    const QLocale loc = locale();
    // Picks the text with the greatest advance in the widget's font; every case below adds at
    // least one text, so the list is never empty.
    const auto widest = [&fm](const QStringList &texts) {
        return *std::max_element(texts.begin(), texts.end(),
                                 [&fm](const QString &a, const QString &b) {
                                     return fm.horizontalAdvance(a) < fm.horizontalAdvance(b);
                                 });
    };
    QString out;
    for (const Piece &piece : pieces()) {
        QStringList texts;
        switch (piece.part) {
        case Part::Literal:
            texts << piece.format;
            break;
        case Part::Weekday:
            // Seven consecutive days cover every weekday once.
            for (int i = 0; i < 7; ++i)
                texts << loc.toString(QDate(2024, 1, 1).addDays(i), piece.format);
            break;
        case Part::Day:
            for (int day = 1; day <= 31; ++day)
                texts << loc.toString(QDate(2024, 1, day), piece.format);
            break;
        case Part::Month:
            for (int month = 1; month <= 12; ++month)
                texts << loc.toString(QDate(2024, month, 1), piece.format);
            break;
        case Part::Year:
            // Any year of four digits, in the widest digit.
            for (char16_t c = u'0'; c <= u'9'; ++c)
                texts << QString(piece.format.size() >= 4 ? 4 : 2, QChar(c));
            break;
        case Part::Other:
            texts << loc.toString(QDate(2024, 1, 1), piece.format);
            break;
        }
        // Each piece adds its own widest text, so the result can pair a weekday and a month that
        // never occur together.
        out += widest(texts);
    }
    return out;
}

QSize DatePicker::sizeHint() const
{
    const QSize own = QDateEdit::sizeHint();
    // Polishing makes the measuring below use the style sheet's font.
    ensurePolished();
    // As Qt sizes the field, a blank and the cursor beside the text.
    const QSize text(fontMetrics().horizontalAdvance(widestText() + u' ') + 2,
                     lineEdit()->sizeHint().height());
    QSize wide;
    // The frame around the text comes from the style: a combo box when the calendar pops up, a
    // spin box otherwise.
    if (calendarPopup()) {
        QStyleOptionComboBox opt;
        opt.initFrom(this);
        opt.editable = true;
        wide = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
    } else {
        QStyleOptionSpinBox opt;
        initStyleOption(&opt);
        wide = style()->sizeFromContents(QStyle::CT_SpinBox, &opt, text, this);
    }
    // Only the width grows over Qt's own; the height is left to Qt.
    return QSize(std::max(own.width(), wide.width()), own.height());
}

QSize DatePicker::minimumSizeHint() const
{
    // The minimum equals the preferred size, so layouts never squeeze the field below its widest
    // text.
    return sizeHint();
}

int FullCalendar::missingHeight(int height) const
{
    ensurePolished();
    // Without the inner table view or its model, nothing is added.
    const auto *view = findChild<QTableView *>();
    if (!view || !view->model())
        return 0;
    // The rows cannot shrink below their header's minimum: Qt's own size
    // leaves the skin's cell padding out, and the last week row is cut.
    const int rows = view->model()->rowCount();
    // For example, 7 rows at a 30-pixel minimum with a 1-pixel frame need 212. A height of 230
    // minus a 30-pixel bar leaves 200, so 12 is missing.
    const int need = rows * view->verticalHeader()->minimumSectionSize() + 2 * view->frameWidth();
    const auto *bar = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    // The navigation bar is found by its object name; when hidden or absent, its height is not
    // subtracted.
    const int barHeight = bar && isNavigationBarVisible() ? bar->sizeHint().height() : 0;
    // Never negative: a hint already tall enough gets nothing added.
    return std::max(0, need - (height - barHeight));
}

QSize FullCalendar::sizeHint() const
{
    QSize s = QCalendarWidget::sizeHint();
    // Each hint is raised by the shortfall computed from its own height.
    s.rheight() += missingHeight(s.height());
    return s;
}

QSize FullCalendar::minimumSizeHint() const
{
    QSize s = QCalendarWidget::minimumSizeHint();
    s.rheight() += missingHeight(s.height());
    return s;
}

} // namespace vremix::ui
