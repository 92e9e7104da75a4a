#include "clock/core/ui/SkinChooser.h"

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
    m_list->setAccessibleName(QStringLiteral("Шкуры"));
    m_list->addItems(names);
    const QList<QListWidgetItem *> found = m_list->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_apply(item->text()); });
    // The keyboard chooses too: moving the selection applies the skin.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (!name.isEmpty() && m_list->hasFocus())
            m_apply(name);
    });

    auto *ok = new QPushButton(QStringLiteral("Ok!"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SkinChooser::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SkinChooser::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(300, 360);
}

void SkinChooser::accept()
{
    close();
}

void SkinChooser::cancel()
{
    m_apply(m_original);
    close();
}

} // namespace vremix::clock
