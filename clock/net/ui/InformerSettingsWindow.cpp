/*
 * Edits the informer file through a list of names and a form made of a type switch, a name box and
 * a source memo. Clicking or activating a name in the list loads that informer into the form and
 * remembers the name in m_selected. Add, Delete, Save and Replace each change m_file, then go
 * through done(), which reports any problem and rebuilds the list from the file. The list is also
 * rebuilt each time the window becomes active, and rebuilding keeps the current name selected when
 * it still exists.
 */
#include "clock/net/ui/InformerSettingsWindow.h"

#include "clock/core/logic/ClockApp.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vremix::net {

InformerSettingsWindow::InformerSettingsWindow(const QString &informerFile, Prompts &prompts,
                                               std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_file(informerFile), m_prompts(prompts)
{
    setWindowTitle(windowName());

    QGroupBox *type = ui::groupBox(this, "type", QStringLiteral("Тип информера"));
    m_graphic = ui::named(new QRadioButton(QStringLiteral("Графический"), type), "graphic",
                          QStringLiteral("Графический"));
    m_text = ui::named(new QRadioButton(QStringLiteral("Текстовый"), type), "text",
                       QStringLiteral("Текстовый"));
    // A new window starts on the graphic type until an informer is picked.
    m_graphic->setChecked(true);
    auto *typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(m_graphic);
    typeLayout->addWidget(m_text);
    typeLayout->addStretch();

    m_name = ui::lineEdit(this, "name", QStringLiteral("Название информера"));
    const QString memoCaption =
        QStringLiteral("Исходный код информера  (для графического только одна первая строка)");
    m_memo = ui::named(new QPlainTextEdit(this), "source", memoCaption);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_list = ui::named(new QListWidget(this), "informers", QStringLiteral("Информеры"));

    auto *add = ui::button(this, "add", QStringLiteral("Добавить"));
    auto *remove = ui::button(this, "delete", QStringLiteral("Удалить "));
    auto *save = ui::button(this, "save", QStringLiteral("Сохранить"));
    auto *replace = ui::button(this, "replace", QStringLiteral("Заменить"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));

    auto *edit = new QVBoxLayout;
    edit->addWidget(type);
    edit->addWidget(ui::buddyLabel(m_name->accessibleName(), m_name, this));
    edit->addWidget(m_name);
    edit->addWidget(ui::buddyLabel(memoCaption, m_memo, this));
    edit->addWidget(m_memo, 1);
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(ui::buddyLabel(QStringLiteral("Информеры"), m_list, this));
    listSide->addWidget(m_list, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(edit, 2);
    columns->addLayout(listSide, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    ui::addButtonRow(layout, {add, remove, save, replace, help});

    // A click, or Enter from the keyboard, picks an informer. Moving through
    // the list alone does not: it would overwrite a memo not yet saved.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { select(item->text()); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { select(item->text()); });
    connect(add, &QPushButton::clicked, this, &InformerSettingsWindow::addInformer);
    connect(remove, &QPushButton::clicked, this, &InformerSettingsWindow::deleteInformer);
    connect(save, &QPushButton::clicked, this, &InformerSettingsWindow::saveInformer);
    connect(replace, &QPushButton::clicked, this, &InformerSettingsWindow::replaceInformer);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(19); });

    resize(640, 420);
    ui::centreOnScreen(this);
    // The list is filled before a read problem is shown, so a file that reads only in part still
    // lists what it has; the problem is only a warning and the window opens anyway.
    refreshList();
    if (const auto problem = m_file.readProblem())
        m_prompts.message(clock::applicationTitle(), *problem, MessageIcon::Warning);
}

bool InformerSettingsWindow::event(QEvent *e)
{
    // Another clock of the same user may have changed the file meanwhile.
    if (e->type() == QEvent::WindowActivate)
        refreshList();
    return ToolWindow::event(e);
}

void InformerSettingsWindow::refreshList()
{
    // Only the text of the current item survives clear(), so the selection is restored by name;
    // with no current item the string is empty and nothing is reselected.
    const QString current = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    m_list->clear();
    m_list->addItems(m_file.names());
    // Exact matching picks the first of several equal names.
    const QList<QListWidgetItem *> again = m_list->findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !again.isEmpty())
        m_list->setCurrentItem(again.first());
}

void InformerSettingsWindow::select(const QString &name)
{
    const Informer informer = m_file.read(name);
    // m_selected is the old name that replaceInformer() passes to the file, whatever the user
    // types into the name box afterwards.
    m_selected = name;
    m_name->setText(name);
    (informer.graphic ? m_graphic : m_text)->setChecked(true);
    m_memo->setPlainText(informer.lines.join(u'\n'));
}

void InformerSettingsWindow::addInformer()
{
    // addNew() needs nothing from the form; its outcome goes through done() like every other
    // change.
    done(m_file.addNew());
}

void InformerSettingsWindow::deleteInformer()
{
    // With an empty name box there is nothing to remove; the list is just rebuilt.
    if (m_name->text().isEmpty()) {
        refreshList();
        return;
    }
    done(m_file.remove(m_name->text()));
}

bool InformerSettingsWindow::nameGiven()
{
    // trimmed() makes a name of only spaces count as missing.
    if (!m_name->text().trimmed().isEmpty())
        return true;
    m_prompts.message(clock::applicationTitle(), QStringLiteral("Введите название информера."),
                      MessageIcon::Warning);
    refreshList();
    return false;
}

void InformerSettingsWindow::saveInformer()
{
    if (!nameGiven())
        return;
    // An empty memo of a text informer holds "-", as the file does.
    if (m_memo->toPlainText().isEmpty() && m_text->isChecked())
        m_memo->setPlainText(QStringLiteral("-"));
    // Saves under the name typed in the box, not under m_selected, with the memo taken as a whole.
    done(m_file.save(m_name->text(), m_graphic->isChecked(), m_memo->toPlainText()));
}

void InformerSettingsWindow::replaceInformer()
{
    if (!nameGiven())
        return;
    if (m_memo->toPlainText().isEmpty() && m_text->isChecked())
        m_memo->setPlainText(QStringLiteral("-"));
    // The file gets both the name loaded last (m_selected) and the name now in the box, so one
    // call can rename and rewrite an informer.
    done(m_file.replace(m_selected, m_name->text(), m_graphic->isChecked(), m_memo->toPlainText()));
    // m_selected follows the box after the call, so a further Replace starts from the new name.
    m_selected = m_name->text();
}

void InformerSettingsWindow::done(const std::optional<QString> &problem)
{
    if (problem)
        m_prompts.message(clock::applicationTitle(), *problem, MessageIcon::Error);
    refreshList();
}

} // namespace vremix::net
