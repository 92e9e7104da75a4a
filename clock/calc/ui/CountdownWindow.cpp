/*
 * Shows today's date and, for each stored date, the days left until it. The counts are redone
 * whenever a picker changes and once a minute from the timer, and each count asks the today
 * callback afresh. On close, the pickers' current dates are gathered into an array and passed to
 * the save callback before the base close runs.
 */
#include "clock/calc/ui/CountdownWindow.h"

#include "common/ui/Controls.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vremix::calc {

CountdownWindow::CountdownWindow(std::function<QDate()> today, const FormatSettings &display,
                                 const std::array<QDate, kCountdownDates> &dates, Save save,
                                 QWidget *parent)
    : ToolWindow(windowName(), parent), m_todayDate(std::move(today)), m_display(display),
      m_save(std::move(save)), m_today(new QLabel(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    auto *layout = new QVBoxLayout(this);

    QGroupBox *todayBox = ui::groupBox(this, "todayGroup", QStringLiteral("Сегодня"));
    auto *todayLayout = new QHBoxLayout(todayBox);
    ui::named(m_today, "today", QStringLiteral("Сегодня"));
    QFont bold = m_today->font();
    bold.setBold(true);
    m_today->setFont(bold);
    todayLayout->addWidget(m_today);
    layout->addWidget(todayBox);

    // Rows follow kCountdownRows, which maps a row on screen to a date index. Pickers, labels and
    // object names all use that index, so "date1" stays tied to the first stored date.
    for (int row = 0; row < kCountdownDates; ++row) {
        const int date = kCountdownRows[row];
        QGroupBox *box = ui::groupBox(this, QStringLiteral("untilGroup%1").arg(date + 1).toLatin1(),
                                      QStringLiteral("До"));
        auto *boxLayout = new QHBoxLayout(box);
        m_pickers[date] = ui::dateEdit(box, QStringLiteral("date%1").arg(date + 1).toLatin1(),
                                       QStringLiteral("До, дата %1").arg(date + 1));
        m_pickers[date]->setMinimumDate(QDate(1752, 9, 14));
        m_pickers[date]->setDate(dates[date]);
        m_left[date] = ui::named(new QLabel(box), QStringLiteral("left%1").arg(date + 1).toLatin1(),
                                 QStringLiteral("Осталось дней до даты %1").arg(date + 1));
        boxLayout->addWidget(m_pickers[date]);
        boxLayout->addWidget(new QLabel(QStringLiteral("осталось"), box));
        boxLayout->addWidget(m_left[date]);
        boxLayout->addWidget(new QLabel(QStringLiteral("дня(ей)"), box));
        connect(m_pickers[date], &QDateEdit::dateChanged, this, &CountdownWindow::recount);
        layout->addWidget(box);
    }
    // Counts once before the timer starts, so the labels are filled when the window first shows
    // rather than a minute later.
    recount();
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &CountdownWindow::recount);
    m_refresh.start();
    ui::centreOnScreen(this);
}

void CountdownWindow::recount()
{
    const QDate today = m_todayDate();
    m_today->setText(countdownToday(today, m_display));
    for (int date = 0; date < kCountdownDates; ++date)
        m_left[date]->setText(QString::number(today.daysTo(m_pickers[date]->date())));
}

void CountdownWindow::closeEvent(QCloseEvent *event)
{
    std::array<QDate, kCountdownDates> dates;
    for (int date = 0; date < kCountdownDates; ++date)
        dates[date] = m_pickers[date]->date();
    // Saves on every close, whether or not a date was changed.
    m_save(dates);
    ToolWindow::closeEvent(event);
}

} // namespace vremix::calc
