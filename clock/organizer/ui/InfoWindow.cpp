#include "clock/organizer/ui/InfoWindow.h"

#include "common/ui/Controls.h"
#include "common/ui/X11Desktop.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace vremix::organizer {

namespace {

QFont pixelFont(const QString &family, int pixels, QFont::StyleHint hint)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *box = ui::named(new QPlainTextEdit(parent), name, accessibleName);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(pixelFont(QStringLiteral("Courier New"), 13, QFont::TypeWriter));
    // Five lines an account in 80 pixels: no room to spare for margins, and
    // no scroll bar either, since the mouse never gets into the window.
    box->document()->setDocumentMargin(1);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Seen only while the mouse rests on the clock: nothing to type into.
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

} // namespace

InfoWindow::InfoWindow(FormatSettings display, QString pingResultsPath,
                       std::function<InfoInputs()> inputs, std::function<void()> beforeShow,
                       QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_display(std::move(display)), m_pingResultsPath(std::move(pingResultsPath)),
      m_inputs(std::move(inputs)), m_beforeShow(std::move(beforeShow)),
      m_header(ui::named(new QLabel(this), "header", QStringLiteral("Сегодня"))),
      m_calendar(ui::named(new QCalendarWidget(this), "calendar", QStringLiteral("Календарь"))),
      m_mail(memo(this, "mail", QStringLiteral("Почта"))),
      m_ping(memo(this, "ping", QStringLiteral("Пинг")))
{
    setObjectName(QStringLiteral("InfoWindow"));
    setWindowTitle(QStringLiteral("Инф. окно"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);

    m_header->setFont(pixelFont(QStringLiteral("Arial"), 15, QFont::SansSerif));
    m_header->setAlignment(Qt::AlignCenter);

    m_calendar->setLocale(ui::readerLocale());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFocusPolicy(Qt::NoFocus);
    // Any click on the calendar, its days or its month bar, hides the
    // window and changes nothing: the calendar is only to look at.
    m_calendar->installEventFilter(this);
    for (QWidget *part : m_calendar->findChildren<QWidget *>()) {
        part->installEventFilter(this);
        part->setFocusPolicy(Qt::NoFocus);
    }
    place(0, 0);
}

int InfoWindow::headerHeight() const
{
    // From the font, not the text: the size is asked before the text is set.
    return QFontMetrics(m_header->font()).height() + 6;
}

int InfoWindow::calendarHeight() const
{
    // The calendar's own hint leaves out what a skin's style sheet adds, and
    // its last week would be cut: the month bar and seven rows at their least.
    m_calendar->ensurePolished();
    const auto *bar = m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    const auto *view = m_calendar->findChild<QTableView *>();
    const int hint = m_calendar->sizeHint().height();
    if (!bar || !view)
        return hint;
    const int row =
        std::max(view->verticalHeader()->minimumSectionSize(), view->fontMetrics().height() + 4);
    return std::max(hint, bar->sizeHint().height() + 7 * row + 2 * view->frameWidth());
}

int InfoWindow::fixedHeight() const
{
    return headerHeight() + calendarHeight();
}

QSize InfoWindow::popupSize() const
{
    // The trigger measures the window right before it shows it; the skin
    // must be on by then, since it changes the calendar's size.
    if (m_beforeShow)
        m_beforeShow();
    const InfoContent c = infoContent(m_inputs(), m_display);
    return {InfoContent::kWidth, fixedHeight() + c.mailHeight + c.pingHeight};
}

void InfoWindow::place(int mailHeight, int pingHeight)
{
    const int w = InfoContent::kWidth;
    int y = 0;
    const auto put = [&](QWidget *part, int h) {
        part->setGeometry(0, y, w, h);
        part->setVisible(h > 0);
        y += h;
    };
    put(m_header, headerHeight());
    put(m_calendar, calendarHeight());
    put(m_mail, mailHeight);
    put(m_ping, pingHeight);
    setFixedSize(w, y);
}

void InfoWindow::fill()
{
    const InfoInputs in = m_inputs();
    const InfoContent c = infoContent(in, m_display);
    m_header->setText(c.header);
    const QDate today = in.now.date();
    m_calendar->setSelectedDate(today);
    m_calendar->setCurrentPage(today.year(), today.month());
    m_mail->setPlainText(c.mailLines.join(u'\n'));
    m_ping->setPlainText(c.showsPingResults() ? pingResultsText(m_pingResultsPath) : QString());
    place(c.mailHeight, c.pingHeight);
}

void InfoWindow::showPopupAt(QPoint topLeft)
{
    fill();
    move(topLeft);
    show();
    raise();
}

void InfoWindow::closePopup()
{
    hide();
}

void InfoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No taskbar button: the desktop must be told after the window is mapped.
    QTimer::singleShot(0, this, [this] { x11::setSkipTaskbar(this); });
}

bool InfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        hide();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vremix::organizer
