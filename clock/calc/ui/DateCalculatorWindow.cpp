/*
 * Links a first date, a day count and a second date, and shows an approximate split into years,
 * months and weeks. Changing either date rewrites the count text, whose textChanged runs
 * daysChanged. daysChanged, and the key-release filter, move the second date under a signal
 * blocker, so setting it does not run datesChanged and write the count back. A count that does not
 * parse shows a red status label and leaves the dates and split as they were.
 */
#include "clock/calc/ui/DateCalculatorWindow.h"

#include "clock/calc/logic/DateCalculator.h"
#include "common/NumberText.h"
#include "common/ui/Controls.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vremix::calc {

DateCalculatorWindow::DateCalculatorWindow(QDate today, std::function<void(int)> showHelp,
                                           QWidget *parent)
    : ToolWindow(windowName(), parent),
      m_first(ui::dateEdit(this, "firstDate", QStringLiteral("Первая дата"))),
      m_second(ui::dateEdit(this, "secondDate", QStringLiteral("Вторая дата"))),
      m_days(ui::lineEdit(this, "days", QStringLiteral("Дней"))), m_approximation(new QLabel(this)),
      m_status(ui::named(new QLabel(this), "status", QStringLiteral("Ошибка"))),
      m_years(ui::lineEdit(this, "years", QStringLiteral("~Лет "))),
      m_months(ui::lineEdit(this, "months", QStringLiteral("~ Месяцев "))),
      m_weeks(ui::lineEdit(this, "weeks", QStringLiteral("~ Недель ")))
{
    setWindowTitle(windowName());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_approximation->setObjectName(QStringLiteral("approximation"));
    m_approximation->setAccessibleName(QStringLiteral("Приблизительно"));
    m_approximation->setWordWrap(true);
    // A day count that is no number is said here, in red, without a box: a
    // box would interrupt typing "-7" at its "-".
    m_status->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_status->setWordWrap(true);
    m_status->hide();
    m_days->setText(QStringLiteral("0"));
    // The window's eventFilter watches this field, so each key release runs daysKeyReleased in
    // addition to daysChanged from textChanged.
    m_days->installEventFilter(this);

    auto *sum = new QGridLayout;
    sum->addWidget(m_first, 1, 0);
    sum->addWidget(new QLabel(QStringLiteral("+"), this), 1, 1, Qt::AlignCenter);
    sum->addWidget(ui::buddyLabel(QStringLiteral("Дней"), m_days, this), 0, 2);
    sum->addWidget(m_days, 1, 2);
    sum->addWidget(new QLabel(QStringLiteral("="), this), 1, 3, Qt::AlignCenter);
    sum->addWidget(m_second, 1, 4);

    QGroupBox *span = ui::groupBox(this, "spanGroup", QStringLiteral("Или:"));
    auto *spanLayout = new QHBoxLayout(span);
    for (auto [field, caption, name] :
         {std::tuple{m_years, QStringLiteral("~Лет "), "yearsGroup"},
          std::tuple{m_months, QStringLiteral("~ Месяцев "), "monthsGroup"},
          std::tuple{m_weeks, QStringLiteral("~ Недель "), "weeksGroup"}}) {
        QGroupBox *box = ui::groupBox(span, name, caption);
        auto *boxLayout = new QVBoxLayout(box);
        // Moves the field made in the initialiser list into its group box. It is disabled because
        // it only shows the split.
        field->setParent(box);
        field->setText(QStringLiteral("0"));
        field->setEnabled(false);
        boxLayout->addWidget(field);
        spanLayout->addWidget(box);
    }

    QPushButton *help = ui::button(this, "help", QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sum);
    layout->addWidget(m_approximation);
    layout->addWidget(m_status);
    layout->addWidget(span);
    ui::addButtonRow(layout, {help});

    // Both pickers show today when the window opens.
    m_first->setDate(today);
    m_second->setDate(today);
    // Connections come after both dates are set, so setting today does not run datesChanged. The
    // count's "0" already agrees with two equal dates.
    connect(m_first, &QDateEdit::dateChanged, this, &DateCalculatorWindow::datesChanged);
    connect(m_second, &QDateEdit::dateChanged, this, &DateCalculatorWindow::datesChanged);
    connect(m_days, &QLineEdit::textChanged, this, &DateCalculatorWindow::daysChanged);
    ui::centreOnScreen(this);
}

void DateCalculatorWindow::datesChanged()
{
    // Writing the count computes the second date again from it.
    m_days->setText(QString::number(daysBetween(m_first->date(), m_second->date())));
}

void DateCalculatorWindow::showSpan(qint64 days)
{
    const ApproximateSpan span = approximateSpan(days);
    m_years->setText(QString::number(span.years));
    m_months->setText(QString::number(span.months));
    m_weeks->setText(QString::number(span.weeks));
}

void DateCalculatorWindow::daysChanged()
{
    const std::optional<int> days = tryStrToInt(m_days->text());
    if (!days) {
        // The dates, the fields and the split keep what they show.
        showDaysError();
        return;
    }
    const QDate second = m_first->date().addDays(*days);
    // addDays gives an invalid date when the count runs past QDate's range. The second picker then
    // keeps its old date, while the split and label still update.
    if (second.isValid()) {
        // Blocking stops the picker's dateChanged from running datesChanged, which would rewrite
        // the count text while it is being edited.
        const QSignalBlocker blocker(m_second);
        m_second->setDate(second);
    }
    showSpan(*days);
    showApproximation(*days);
}

void DateCalculatorWindow::daysKeyReleased()
{
    // Takes a qint64 from leadingWholeNumber rather than the strict optional int. This path
    // therefore moves the date and split even when the strict read below fails.
    const qint64 days = leadingWholeNumber(m_days->text());
    const QDate second = m_first->date().addDays(days);
    if (second.isValid()) {
        const QSignalBlocker blocker(m_second);
        m_second->setDate(second);
    }
    showSpan(days);
    // The split reads the count strictly and fails like the change handler.
    if (const std::optional<int> strict = tryStrToInt(m_days->text()))
        showApproximation(*strict);
    else
        showDaysError();
}

void DateCalculatorWindow::showApproximation(qint64 days)
{
    m_approximation->setText(approximationText(days));
    // Any valid count removes an earlier error message.
    m_status->clear();
    m_status->hide();
}

void DateCalculatorWindow::showDaysError()
{
    m_status->setText(invalidIntegerMessage(m_days->text()));
    m_status->show();
}

bool DateCalculatorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returns the base class result, so the key release still reaches the field; this filter only
    // observes.
    if (watched == m_days && event->type() == QEvent::KeyRelease)
        daysKeyReleased();
    return ToolWindow::eventFilter(watched, event);
}

} // namespace vremix::calc
