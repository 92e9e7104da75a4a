/*
 * Paints as many month grids as fit the widget, in rows of m_cols, starting from the month
 * m_first. Each grid has a title, weekday names, a week-number column and a selection band.
 * relayout sets the cell metrics in m_m on every resize and font change, and the rectangle helpers
 * (monthRect, dayArea, dayRect and dayAt) all derive from them, so painting and hit tests agree.
 * The selection is an anchor and a cursor. Mouse and keys move them through moveCursor, which
 * limits the span with dayRange and m_maxDays. select emits selectionChanged only when the range
 * really changes. The arrows and ensureVisible scroll by whole pages of monthCount() months.
 */
#include "clock/organizer/ui/BigCalendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vremix::organizer {

namespace {

int monthIndex(QDate date)
{
    // Counts months from year 0: December 2026 is 2026 * 12 + 11 = 24323.
    return date.year() * 12 + date.month() - 1;
}

QDate monthOfIndex(int index)
{
    // The inverse: 24324 / 12 = 2027 and 24324 % 12 + 1 = 1, so January 2027.
    return QDate(index / 12, index % 12 + 1, 1);
}

QString capitalised(const QString &word)
{
    // Upper-cases only the first character and leaves the rest as the locale gives it.
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

} // namespace

BigCalendar::BigCalendar(QDate today, QLocale locale, QWidget *parent)
    : QWidget(parent), m_locale(std::move(locale)), m_today(today)
{
    setObjectName(QStringLiteral("calendar"));
    setAccessibleName(QStringLiteral("Календарь"));
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // The first shown month and the selection start at today before relayout lays out the initial
    // size.
    setFirstMonth(m_today);
    m_anchor = m_cursor = m_today;
    m_range = {m_today, m_today};
    relayout();
}

void BigCalendar::setColours(const Colours &colours)
{
    m_colours = colours;
    update();
}

void BigCalendar::setToday(QDate today)
{
    m_today = today;
    update();
}

void BigCalendar::setFirstMonth(QDate date)
{
    m_first = QDate(date.year(), date.month(), 1);
    update();
}

MonthGrid BigCalendar::month(int index) const
{
    const QDate d = monthOfIndex(monthIndex(m_first) + index);
    return monthGrid(d.year(), d.month());
}

QString BigCalendar::monthTitle(int index) const
{
    const QDate first = monthOfIndex(monthIndex(m_first) + index);
    // The standalone form is the month name on its own, the nominative form, as a title needs.
    return capitalised(m_locale.standaloneMonthName(first.month())) + u' ' +
           QString::number(first.year());
}

QString BigCalendar::weekdayName(int column) const
{
    // Column 0 is Qt's day 1, Monday, matching the Monday-first grid.
    return capitalised(m_locale.dayName(column + 1, QLocale::ShortFormat));
}

QString BigCalendar::todayText() const
{
    return QStringLiteral("Сегодня: ") + m_locale.toString(m_today, QLocale::ShortFormat);
}

QDate BigCalendar::lastShownDay() const
{
    const QDate last = monthOfIndex(monthIndex(m_first) + monthCount() - 1);
    // last is the first of the final shown month, so adding daysInMonth − 1 reaches its last day.
    return last.addDays(last.daysInMonth() - 1);
}

void BigCalendar::setSelection(QDate first, QDate last)
{
    m_anchor = first;
    m_cursor = last;
    // Anchor and cursor keep the given order, so a later Shift move extends from `last`. The range
    // itself is put in date order, and no m_maxDays limit is applied here.
    select(first <= last ? DayRange{first, last} : DayRange{last, first});
    ensureVisible(last);
}

void BigCalendar::select(DayRange range)
{
    // An unchanged range repaints nothing and emits nothing, so clicking the selected day again
    // stays silent.
    if (range == m_range)
        return;
    m_range = range;
    update();
    emit selectionChanged();
}

// ---- Geometry -----------------------------------------------------------------

BigCalendar::Metrics BigCalendar::baseMetrics() const
{
    const QFontMetrics fm(font());
    const int h = fm.height();
    // A cell is as wide as "00" plus 10 pixels. Every height is the font height plus some padding.
    return {fm.horizontalAdvance(QStringLiteral("00")) + 10, h + 6, h + 10, h + 6, 10, 6, h + 10};
}

void BigCalendar::relayout()
{
    const Metrics base = baseMetrics();
    const int monthW = 8 * base.cellW; // the week number column and seven days
    const int monthH = base.titleH + base.headerH + MonthGrid::kRows * base.cellH;
    const int w = width() - 2 * base.margin;
    const int h = height() - 2 * base.margin - base.todayH;
    // n months need n * monthW + (n − 1) * gap, so adding one gap before dividing counts how many
    // fit. For example, monthW 200, gap 10 and w 620 give 630 / 210 = 3 columns. At least one
    // month is always laid out, even in a smaller widget.
    m_cols = std::max(1, (w + base.gap) / (monthW + base.gap));
    m_rows = std::max(1, (h + base.gap) / (monthH + base.gap));
    // The months share out the room that is left.
    m_m = base;
    // Spare width is spread over the cells, never making them smaller than the base size; the same
    // holds for height below.
    m_m.cellW = std::max(base.cellW, (w - (m_cols - 1) * base.gap) / (8 * m_cols));
    m_m.cellH =
        std::max(base.cellH, (h - (m_rows - 1) * base.gap - m_rows * (base.titleH + base.headerH)) /
                                 (MonthGrid::kRows * m_rows));
    const int usedW = m_cols * 8 * m_m.cellW + (m_cols - 1) * m_m.gap;
    // The used width is centred, but never closer to the left edge than the margin.
    m_left = std::max(m_m.margin, (width() - usedW) / 2);
    m_top = m_m.margin;
    update();
}

QRect BigCalendar::monthRect(int index) const
{
    const int col = index % m_cols;
    const int row = index / m_cols;
    const int w = 8 * m_m.cellW;
    const int h = m_m.titleH + m_m.headerH + MonthGrid::kRows * m_m.cellH;
    // Months are placed row by row: with three columns, index 4 is row 1, column 1.
    return {m_left + col * (w + m_m.gap), m_top + row * (h + m_m.gap), w, h};
}

QRect BigCalendar::dayArea(int index) const
{
    const QRect r = monthRect(index);
    // The day cells start one cell in, past the week-number column, and below the title and
    // weekday header.
    return {r.x() + m_m.cellW, r.y() + m_m.titleH + m_m.headerH, 7 * m_m.cellW,
            MonthGrid::kRows * m_m.cellH};
}

// Days spilling from a neighbouring month are shown only before the first month or after the last
// one. Otherwise the spill of an inner month would show a day also shown in its own month.
bool BigCalendar::isShown(int index, QDate date) const
{
    const MonthGrid g = month(index);
    if (g.inMonth(date))
        return true;
    if (index == 0 && date < g.first)
        return true;
    return index == monthCount() - 1 && date > g.first;
}

QRect BigCalendar::dayRect(QDate date) const
{
    for (int i = 0; i < monthCount(); ++i) {
        const MonthGrid g = month(i);
        // The date's offset in this grid's 42 days. Outside 0–41, or hidden here, the next month
        // is tried.
        const qint64 cell = g.days.front().daysTo(date);
        if (cell < 0 || cell >= qint64(g.days.size()) || !isShown(i, date))
            continue;
        const QRect area = dayArea(i);
        return {area.x() + int(cell % 7) * m_m.cellW, area.y() + int(cell / 7) * m_m.cellH,
                m_m.cellW, m_m.cellH};
    }
    // An empty rectangle means the date is not on this page, which paintEvent checks before
    // drawing the cursor.
    return {};
}

QRect BigCalendar::weekNumberRect(int month, int row) const
{
    const QRect area = dayArea(month);
    return {area.x() - m_m.cellW, area.y() + row * m_m.cellH, m_m.cellW, m_m.cellH};
}

QRect BigCalendar::previousRect() const
{
    const QRect r = monthRect(0);
    return {r.x(), r.y(), m_m.titleH, m_m.titleH};
}

QRect BigCalendar::nextRect() const
{
    // The forward arrow sits at the top right of the last month in the first row. With a single
    // column, both arrows share one title.
    const QRect r = monthRect(m_cols - 1);
    return {r.right() + 1 - m_m.titleH, r.y(), m_m.titleH, m_m.titleH};
}

QRect BigCalendar::todayRect() const
{
    const QRect last = monthRect(monthCount() - 1);
    // The width covers the text, a square marker todayH wide, and 8 pixels of spacing.
    const int w = QFontMetrics(font()).horizontalAdvance(todayText()) + m_m.todayH + 8;
    return {m_left, last.bottom() + 1 + m_m.gap / 2, w, m_m.todayH};
}

QDate BigCalendar::dayAt(QPoint pos) const
{
    for (int i = 0; i < monthCount(); ++i) {
        const QRect area = dayArea(i);
        if (!area.contains(pos))
            continue;
        const int col = (pos.x() - area.x()) / m_m.cellW;
        const int row = (pos.y() - area.y()) / m_m.cellH;
        const QDate date = month(i).days[size_t(row * 7 + col)];
        // Spill days hidden on this page give an invalid date, so a click there does nothing.
        return isShown(i, date) ? date : QDate();
    }
    return {};
}

QSize BigCalendar::sizeHint() const
{
    const Metrics m = baseMetrics();
    const int monthH = m.titleH + m.headerH + MonthGrid::kRows * m.cellH;
    // The preferred size fits three by three months; the minimum below fits one.
    return {3 * 8 * m.cellW + 2 * m.gap + 2 * m.margin,
            3 * monthH + 2 * m.gap + 2 * m.margin + m.todayH};
}

QSize BigCalendar::minimumSizeHint() const
{
    const Metrics m = baseMetrics();
    return {8 * m.cellW + 2 * m.margin,
            m.titleH + m.headerH + MonthGrid::kRows * m.cellH + 2 * m.margin + m.todayH};
}

void BigCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilding the layout after every resize keeps the month count and cells matched to the new
    // size.
    relayout();
}

void BigCalendar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The metrics come from the font, so a new font needs a new layout.
    if (event->type() == QEvent::FontChange)
        relayout();
}

// ---- Scrolling ------------------------------------------------------------------

void BigCalendar::scrollMonths(int months)
{
    // Going through the month index lets a scroll cross year boundaries.
    setFirstMonth(monthOfIndex(monthIndex(m_first) + months));
}

void BigCalendar::ensureVisible(QDate date)
{
    // Like the arrows, whole pages at a time.
    const int page = monthCount();
    const int first = monthIndex(m_first);
    const int target = monthIndex(date);
    // Scrolls by whole pages until the target's month is on the page. With 6 months shown, a
    // target 13 months past the first gives ((13 − 6) / 6 + 1) * 6 = 12, so the target becomes the
    // second month shown. A target one month before gives −6.
    if (target < first)
        scrollMonths(-((first - target + page - 1) / page) * page);
    else if (target >= first + page)
        scrollMonths(((target - first - page) / page + 1) * page);
}

// ---- Painting -------------------------------------------------------------------

void BigCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colours.background);
    // Today's outline is a dark red pen 2 pixels wide, also used for the marker beside "Сегодня".
    const QPen todayPen(QColor(0xC0, 0x00, 0x00), 2);

    for (int i = 0; i < monthCount(); ++i) {
        const MonthGrid g = month(i);
        const QRect r = monthRect(i);
        const QRect title(r.x(), r.y(), r.width(), m_m.titleH);
        p.fillRect(title, m_colours.titleBackground);
        p.setPen(m_colours.titleText);
        p.drawText(title, Qt::AlignCenter, monthTitle(i));
        // The arrows: back on the first month, on to the last of the top row.
        const auto arrow = [&](QRect box, bool back) {
            // The triangle is inset 30% from the sides and 25% from the top and bottom of its
            // square.
            const QRectF a = QRectF(box).adjusted(box.width() * 0.3, box.height() * 0.25,
                                                  -box.width() * 0.3, -box.height() * 0.25);
            QPainterPath path;
            path.moveTo(back ? a.right() : a.left(), a.top());
            path.lineTo(back ? a.left() : a.right(), a.center().y());
            path.lineTo(back ? a.right() : a.left(), a.bottom());
            path.closeSubpath();
            p.fillPath(path, m_colours.titleText);
        };
        if (i == 0)
            arrow(previousRect(), true);
        if (i == m_cols - 1)
            arrow(nextRect(), false);

        const QRect body(r.x(), title.bottom() + 1, r.width(), r.height() - m_m.titleH);
        p.fillRect(body, m_colours.monthBackground);
        const QRect area = dayArea(i);
        // Weekday names over their columns.
        p.setPen(m_colours.titleBackground);
        for (int c = 0; c < 7; ++c)
            p.drawText(QRect(area.x() + c * m_m.cellW, body.y(), m_m.cellW, m_m.headerH),
                       Qt::AlignCenter, weekdayName(c));
        p.drawLine(area.x(), area.y() - 1, area.right(), area.y() - 1);
        p.drawLine(area.x() - 1, area.y(), area.x() - 1, area.bottom());

        for (int row = 0; row < MonthGrid::kRows; ++row) {
            // A week with no day on this page has no number either.
            const bool anyShown =
                isShown(i, g.days[size_t(row * 7)]) || isShown(i, g.days[size_t(row * 7 + 6)]);
            if (anyShown) {
                p.setPen(m_colours.text);
                p.drawText(weekNumberRect(i, row), Qt::AlignCenter,
                           QString::number(g.weeks[size_t(row)]));
            }
            for (int c = 0; c < 7; ++c) {
                const QDate d = g.days[size_t(row * 7 + c)];
                if (!isShown(i, d))
                    continue;
                const QRect cell(area.x() + c * m_m.cellW, area.y() + row * m_m.cellH, m_m.cellW,
                                 m_m.cellH);
                QColor ink = g.inMonth(d) ? m_colours.text : m_colours.trailingText;
                // Selected days swap colours: a title-coloured fill with text in the month
                // background colour.
                if (d >= m_range.first && d <= m_range.last) {
                    p.fillRect(cell.adjusted(1, 1, -1, -1), m_colours.titleBackground);
                    ink = m_colours.monthBackground;
                }
                p.setPen(ink);
                p.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
                // The outline appears only on the copy of today in its own month, not on a spill
                // cell.
                if (d == m_today && g.inMonth(d)) {
                    p.setPen(todayPen);
                    p.drawRect(cell.adjusted(2, 2, -2, -2));
                }
            }
        }
    }

    // "Сегодня: ..." under the months; a click there goes back to today.
    const QRect t = todayRect();
    p.setPen(todayPen);
    p.drawRect(QRect(t.x() + 3, t.y() + 4, m_m.todayH - 6, t.height() - 8));
    p.setPen(m_colours.text);
    p.drawText(t.adjusted(m_m.todayH + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, todayText());
    // The dotted keyboard cursor is drawn only with focus, and only when its day is on this page.
    if (hasFocus() && m_cursor.isValid()) {
        const QRect c = dayRect(m_cursor);
        if (!c.isEmpty()) {
            p.setPen(QPen(m_colours.text, 1, Qt::DotLine));
            p.drawRect(c.adjusted(0, 0, -1, -1));
        }
    }
}

// ---- Mouse and keyboard -------------------------------------------------------

void BigCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (previousRect().contains(pos)) {
        scrollMonths(-monthCount());
        return;
    }
    if (nextRect().contains(pos)) {
        scrollMonths(monthCount());
        return;
    }
    if (todayRect().contains(pos)) {
        // Scrolling to today first means setSelection finds it visible and does not scroll again.
        setFirstMonth(m_today);
        setSelection(m_today, m_today);
        return;
    }
    const QDate d = dayAt(pos);
    if (!d.isValid())
        return;
    // Shift extends from the anchor. No scrolling happens during the press or drag, so the grid
    // does not move under the mouse; the release brings the cursor's month into view.
    moveCursor(d, event->modifiers() & Qt::ShiftModifier, false);
    m_dragging = true;
}

void BigCalendar::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are followed only while the left button is held after a press that landed on a day.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QDate d = dayAt(event->position().toPoint());
    if (d.isValid())
        moveCursor(d, true, false);
}

void BigCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // A day of the month before or after brings its month into view.
    ensureVisible(m_cursor);
}

void BigCalendar::moveCursor(QDate to, bool extend, bool scroll)
{
    if (!to.isValid())
        return;
    if (!extend)
        m_anchor = to;
    // Past the longest range the moving end stops where the range does.
    const DayRange range = dayRange(m_anchor, to, m_maxDays);
    // The cursor goes to the limited end: anchor 1 March, maxDays 7 and a drag to 20 March give
    // 1–7 March with the cursor on 7 March.
    m_cursor = to >= m_anchor ? range.last : range.first;
    select(range);
    if (scroll)
        ensureVisible(m_cursor);
    // A repaint is needed even when the range is unchanged, because the dotted cursor may have
    // moved inside it.
    update();
}

void BigCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // With no valid cursor, keys start from today.
    const QDate c = m_cursor.isValid() ? m_cursor : m_today;
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(c.addDays(-1), extend, true);
        break;
    case Qt::Key_Right:
        moveCursor(c.addDays(1), extend, true);
        break;
    case Qt::Key_Up:
        moveCursor(c.addDays(-7), extend, true);
        break;
    case Qt::Key_Down:
        moveCursor(c.addDays(7), extend, true);
        break;
    case Qt::Key_PageUp:
        // addMonths keeps the day where it can and falls back to the month's last day, so 31 March
        // moves to 28 or 29 February.
        moveCursor(c.addMonths(-1), extend, true);
        break;
    case Qt::Key_PageDown:
        moveCursor(c.addMonths(1), extend, true);
        break;
    case Qt::Key_Home:
        moveCursor(QDate(c.year(), c.month(), 1), extend, true);
        break;
    case Qt::Key_End:
        moveCursor(QDate(c.year(), c.month(), c.daysInMonth()), extend, true);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepting stops a handled key from reaching the parent.
    event->accept();
}

} // namespace vremix::organizer
