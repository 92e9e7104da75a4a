/*
 * Edits the list of cleanup rules in place. Picking a row copies it into the line edit, and typing
 * there rewrites the selected row directly. "Добавить" appends a "-" placeholder and "Удалить"
 * removes the selected row. Each close hands the whole list to the save callback, while
 * showCounters refreshes the run and deleted-file counts.
 */
#include "clock/systools/ui/CleanupSettingsWindow.h"

#include "common/ui/Controls.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vremix::systools {

CleanupSettingsWindow::CleanupSettingsWindow(const QStringList &rules,
                                             const CleanupCounters &counters, Save save,
                                             std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_save(std::move(save))
{
    setWindowTitle(QStringLiteral("Настройка чистки"));
    setWindowFlag(Qt::Dialog, true);

    m_list = ui::named(new QListWidget(this), "rules", QStringLiteral("Правила чистки"));
    m_list->addItems(rules);
    // Rules are whole paths: room for a long one at any font size.
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * 64);
    m_edit = ui::lineEdit(this, "rule", QStringLiteral("Правило"));
    auto *add = ui::button(this, "add", QStringLiteral("Добавить "));
    auto *remove = ui::button(this, "delete", QStringLiteral("Удалить"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));

    QGroupBox *stats = ui::groupBox(this, "statistics", QStringLiteral("Статистика"));
    m_runs = ui::named(new QLabel(stats), "runs", QStringLiteral("Запусков:"));
    m_deleted = ui::named(new QLabel(stats), "deleted", QStringLiteral("Удалено файлов:"));
    auto *statsLayout = new QFormLayout(stats);
    statsLayout->addRow(ui::buddyLabel(QStringLiteral("Запусков:"), m_runs, stats), m_runs);
    statsLayout->addRow(ui::buddyLabel(QStringLiteral("Удалено файлов:"), m_deleted, stats),
                        m_deleted);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::buddyLabel(QStringLiteral("Правила чистки"), m_list, this));
    layout->addWidget(m_list, 1);
    layout->addWidget(ui::buddyLabel(QStringLiteral("Правило"), m_edit, this));
    layout->addWidget(m_edit);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(stats);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(help);
    buttons->addStretch();
    bottom->addStretch();
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // Picking a rule, by mouse or keys, puts it in the box.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_edit->setText(m_list->item(row)->text());
    });
    connect(m_edit, &QLineEdit::textChanged, this, &CleanupSettingsWindow::editChanged);
    connect(add, &QPushButton::clicked, this, &CleanupSettingsWindow::addRule);
    connect(remove, &QPushButton::clicked, this, &CleanupSettingsWindow::deleteRule);
    // showHelp is captured by value, since the parameter ends with the constructor.
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    showCounters(counters);
    // The window starts with no row selected, so typing in the box changes no rule until one is
    // picked.
    m_list->setCurrentRow(-1);
    ui::centreOnScreen(this);
}

QStringList CleanupSettingsWindow::rules() const
{
    // Rules come back in list order, including edits and "-" placeholders.
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

void CleanupSettingsWindow::showCounters(const CleanupCounters &counters)
{
    m_runs->setText(QString::number(counters.runs));
    m_deleted->setText(QString::number(counters.deleted));
}

void CleanupSettingsWindow::addRule()
{
    // Adding stops at kMaxCleanupRules. The new row is not selected, so its "-" is changed only
    // after the row is picked.
    if (m_list->count() < kMaxCleanupRules)
        m_list->addItem(QStringLiteral("-"));
}

void CleanupSettingsWindow::deleteRule()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Clearing while the row is still current also blanks that row through editChanged; it is
    // deleted next anyway.
    m_edit->clear();
    // Nothing is selected afterwards: the box must not take up, and go on
    // editing, the rule that moves up into the gap.
    const QSignalBlocker quiet(m_list);
    // takeItem gives up ownership, so the item is deleted here.
    delete m_list->takeItem(row);
    m_list->setCurrentRow(-1);
}

void CleanupSettingsWindow::editChanged(const QString &text)
{
    // With no row selected, the typed text stays in the box and no rule changes.
    if (QListWidgetItem *item = m_list->currentItem(); item && m_list->currentRow() >= 0)
        item->setText(text);
}

void CleanupSettingsWindow::closeEvent(QCloseEvent *event)
{
    // Saves on every close, whether or not anything changed, and does so before the base class
    // handles the event.
    m_save(rules());
    ToolWindow::closeEvent(event);
}

} // namespace vremix::systools
