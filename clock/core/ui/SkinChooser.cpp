/*
 * Lets the user try skins live: the list gets the given names with the current one selected, and
 * each click or keyboard move calls the apply callback with the chosen name. Closing through "Ok!"
 * leaves the last applied skin in place, while cancel calls the callback once more with the name
 * the window opened with.
 */
#include "clock/core/ui/SkinChooser.h"

#include "common/ui/Controls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vremix::clock {

SkinChooser::SkinChooser(const QStringList &names, const QString &current,
                         std::function<void(const QString &)> apply, QWidget *parent)
    : ToolWindow(windowName(), parent), m_original(current), m_apply(std::move(apply)),
      m_list(new QListWidget(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    ui::named(m_list, "skins", QStringLiteral("Шкуры"));
    m_list->addItems(names);
    const QList<QListWidgetItem *> found = m_list->findItems(current, Qt::MatchExactly);
    // When the current name is not among the names, the list starts with nothing selected.
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_apply(item->text()); });
    // The keyboard chooses too: moving the selection applies the skin.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // Selection changes made while the list lacks focus apply nothing; mouse clicks are
        // applied by the itemClicked handler above.
        if (!name.isEmpty() && m_list->hasFocus())
            m_apply(name);
    });

    auto *ok = ui::button(this, "ok", QStringLiteral("Ok!"));
    auto *cancelButton = ui::button(this, "cancel", QStringLiteral("Отмена"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SkinChooser::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SkinChooser::cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    ui::addButtonRow(layout, {ok, cancelButton});
    resize(300, 360);
}

void SkinChooser::accept()
{
    close();
}

void SkinChooser::cancel()
{
    // The opening skin is reapplied even when no other skin was tried.
    m_apply(m_original);
    close();
}

} // namespace vremix::clock
