/*
 * Shows the current date and time in a large panel, refreshed each second while the window is
 * visible. Two pickers let the user set the system date or time through SystemClockService.
 * Setting is asynchronous: the service reports later, and the window then warns on failure and
 * redraws.
 */
#include "clock/core/ui/DateTimeWindow.h"

#include "common/Prompts.h"
#include "common/platform/SystemClock.h"
#include "common/ui/Controls.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vremix::clock {

DateTimeWindow::DateTimeWindow(std::function<QDateTime()> now, const FormatSettings &display,
                               SystemClockService &clock, Prompts &prompts,
                               std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_now(std::move(now)), m_display(display), m_clock(clock),
      m_prompts(prompts), m_panel(new QLabel(this)),
      m_date(ui::dateEdit(this, "date", QStringLiteral("Дата"))),
      m_time(ui::timeEdit(this, "time", QStringLiteral("Время")))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);

    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setAccessibleName(QStringLiteral("Текущие дата и время"));
    // The panel font is bold and 1.3 times the default size, and the minimum height leaves room
    // for two lines.
    QFont big = m_panel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_panel->setFont(big);
    m_panel->setMinimumHeight(m_panel->fontMetrics().height() * 2);

    // The pickers start from the time of opening; the refresh timer does not move them.
    const QDateTime current = m_now();
    m_date->setDate(current.date());
    m_time->setTime(current.time());

    auto *acceptTimeButton = ui::button(this, "acceptTime", QStringLiteral("Принять время "));
    auto *acceptDateButton = ui::button(this, "acceptDate", QStringLiteral("Принять дату"));
    auto *exitButton = ui::button(this, "exit", QStringLiteral("Выход"));
    auto *helpButton = ui::button(this, "help", QStringLiteral("Help"));
    connect(acceptTimeButton, &QPushButton::clicked, this, &DateTimeWindow::acceptTime);
    connect(acceptDateButton, &QPushButton::clicked, this, &DateTimeWindow::acceptDate);
    // Exit stops the refresh before closing, though hideEvent stops it as well.
    connect(exitButton, &QPushButton::clicked, this, [this] {
        m_refresh.stop();
        close();
    });
    // Help always asks for topic 4.
    connect(helpButton, &QPushButton::clicked, this, [showHelp] { showHelp(4); });

    auto *pickers = new QGridLayout;
    pickers->addWidget(ui::buddyLabel(QStringLiteral("Дата"), m_date, this), 0, 0);
    pickers->addWidget(m_date, 0, 1);
    pickers->addWidget(acceptDateButton, 0, 2);
    pickers->addWidget(ui::buddyLabel(QStringLiteral("Время"), m_time, this), 1, 0);
    pickers->addWidget(m_time, 1, 1);
    pickers->addWidget(acceptTimeButton, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(pickers);
    ui::addButtonRow(layout, {helpButton, exitButton});

    // The timer starts only in showEvent, so a built but hidden window does no refreshing.
    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &DateTimeWindow::refresh);
    // Filling the panel before adjustSize sizes the window to the real text. The window is then
    // centred on the primary screen's free area, when there is a screen.
    refresh();
    adjustSize();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void DateTimeWindow::refresh()
{
    m_panel->setText(formatDateTime(u"dddd dd mmmm yyyy hh:mm:ss", m_now(), m_display));
}

void DateTimeWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    refresh();
    m_refresh.start();
}

void DateTimeWindow::hideEvent(QHideEvent *event)
{
    m_refresh.stop();
    ToolWindow::hideEvent(event);
}

void DateTimeWindow::acceptTime()
{
    // Today's date with the picker's time of day. The system may ask for a
    // password first: the report comes with its answer.
    const QDateTime target(m_now().date(), m_time->time());
    // For example, with the picker at 14:30:00 and the clock at 09:12 on some day, the target is
    // that day at 14:30:00, seconds included from the picker.
    m_clock.setLocalTime(target, this, [this](bool ok) {
        if (!ok)
            m_prompts.message(QStringLiteral("ERROR"), QStringLiteral("Время не установлено"),
                              MessageIcon::Error);
        // The panel is redrawn whether or not the change succeeded.
        refresh();
    });
}

void DateTimeWindow::acceptDate()
{
    // The picker's date; the time of day goes on as it is.
    const QDateTime target(m_date->date(), m_now().time());
    // The time of day is taken at the click, so any wait for a password is not added to the clock.
    m_clock.setLocalTime(target, this, [this](bool ok) {
        if (!ok)
            m_prompts.message(QStringLiteral("ERROR"), QStringLiteral("Дата не установлена"),
                              MessageIcon::Error);
        refresh();
    });
}

} // namespace vremix::clock
