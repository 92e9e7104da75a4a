/*
 * A settings page with one check box for desktop notifications: create builds it checked from the
 * store's current value, and apply writes the check back through the store's update. create must
 * run before apply, which reads the box it made; apply never refuses.
 */
#include "clock/core/ui/NotificationsPage.h"

#include "clock/core/logic/SettingsStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vremix::clock {

QString NotificationsPage::title() const
{
    return QStringLiteral("Дополнительно");
}

QWidget *NotificationsPage::create(QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("Уведомления"), parent);
    group->setObjectName(QStringLiteral("notificationsGroup"));
    auto *column = new QVBoxLayout(group);
    m_onDesktop = new QCheckBox(QStringLiteral("Уведомления рабочего стола вместо окон"), group);
    m_onDesktop->setObjectName(QStringLiteral("desktopNotifications"));
    m_onDesktop->setAccessibleName(m_onDesktop->text());
    m_onDesktop->setChecked(m_store.get().advanced.desktopNotifications);
    column->addWidget(m_onDesktop);
    auto *about = new QLabel(QStringLiteral("Почта, пинг, напоминания и таймер сообщают о себе "
                                            "уведомлением; без службы уведомлений — окном, "
                                            "как раньше."),
                             group);
    about->setWordWrap(true);
    column->addWidget(about);
    // The group goes to the settings dialog, which places it in the tab named by this page's
    // title.
    return group;
}

bool NotificationsPage::apply()
{
    const bool on = m_onDesktop->isChecked();
    m_store.update([on](ClockSettings &s) { s.advanced.desktopNotifications = on; });
    return true;
}

} // namespace vremix::clock
