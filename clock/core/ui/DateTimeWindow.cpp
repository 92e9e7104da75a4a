#include "clock/core/ui/DateTimeWindow.h"

#include "common/Prompts.h"
#include "common/platform/SystemClock.h"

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
      m_prompts(prompts), m_panel(new QLabel(this)), m_date(new QDateEdit(this)),
      m_time(new QTimeEdit(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);

    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setAccessibleName(QStringLiteral("Текущие дата и время"));
    QFont big = m_panel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_panel->setFont(big);
    m_panel->setMinimumHeight(m_panel->fontMetrics().height() * 2);

    const QDateTime current = m_now();
    m_date->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setDate(current.date());
    m_date->setAccessibleName(QStringLiteral("Дата"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTime(current.time());
    m_time->setAccessibleName(QStringLiteral("Время"));

    auto *acceptTimeButton = new QPushButton(QStringLiteral("Принять время "), this);
    auto *acceptDateButton = new QPushButton(QStringLiteral("Принять дату"), this);
    auto *exitButton = new QPushButton(QStringLiteral("Выход"), this);
    auto *helpButton = new QPushButton(QStringLiteral("Help"), this);
    connect(acceptTimeButton, &QPushButton::clicked, this, &DateTimeWindow::acceptTime);
    connect(acceptDateButton, &QPushButton::clicked, this, &DateTimeWindow::acceptDate);
    connect(exitButton, &QPushButton::clicked, this, [this] {
        m_refresh.stop();
        close();
    });
    connect(helpButton, &QPushButton::clicked, this, [showHelp] { showHelp(4); });

    auto *pickers = new QGridLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Дата"), this);
    auto *timeLabel = new QLabel(QStringLiteral("Время"), this);
    dateLabel->setBuddy(m_date);
    timeLabel->setBuddy(m_time);
    pickers->addWidget(dateLabel, 0, 0);
    pickers->addWidget(m_date, 0, 1);
    pickers->addWidget(acceptDateButton, 0, 2);
    pickers->addWidget(timeLabel, 1, 0);
    pickers->addWidget(m_time, 1, 1);
    pickers->addWidget(acceptTimeButton, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(pickers);
    layout->addLayout(buttons);

    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &DateTimeWindow::refresh);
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
    // Today's date with the picker's time of day.
    const QDateTime target(m_now().date(), m_time->time());
    if (!m_clock.setLocalTime(target))
        m_prompts.message(QStringLiteral("ERROR"), QStringLiteral("Время не установлено"),
                          MessageIcon::Error);
    refresh();
}

void DateTimeWindow::acceptDate()
{
    // The picker's date; the time of day goes on as it is.
    const QDateTime target(m_date->date(), m_now().time());
    if (!m_clock.setLocalTime(target))
        m_prompts.message(QStringLiteral("ERROR"), QStringLiteral("Дата не установлена"),
                          MessageIcon::Error);
    refresh();
}

} // namespace vremix::clock
