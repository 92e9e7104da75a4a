/*
 * Builds the time synchronisation group for the tab "Дополнительно" and writes the NTP switch back
 * to the settings store. create must run before apply, since apply reads the check box that create
 * makes.
 */
#include "clock/net/ui/NtpSettingsPage.h"

#include "clock/core/logic/SettingsStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vremix::net {

QString NtpSettingsPage::tabTitle()
{
    return QStringLiteral("Дополнительно");
}

QWidget *NtpSettingsPage::create(QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("Синхронизация времени"), parent);
    group->setObjectName(QStringLiteral("ntpGroup"));
    auto *column = new QVBoxLayout(group);
    m_ntp = new QCheckBox(QStringLiteral("Синхронизация по NTP"), group);
    m_ntp->setObjectName(QStringLiteral("ntp"));
    m_ntp->setAccessibleName(m_ntp->text());
    // The box starts from the stored value each time the page is created.
    m_ntp->setChecked(m_store.get().advanced.ntp);
    column->addWidget(m_ntp);
    auto *hint = new QLabel(QStringLiteral("Пункты «Синхронизировать» и «... с выбором сервера» "
                                           "спрашивают время у серверов NTP (UDP, порт 123), "
                                           "а не по протоколу TIME."),
                            group);
    hint->setWordWrap(true);
    column->addWidget(hint);
    return group;
}

bool NtpSettingsPage::apply()
{
    const bool on = m_ntp->isChecked();
    // The store is only updated when the box differs from the stored value, so applying an
    // unchanged page writes nothing; apply never refuses, so it always returns true.
    if (m_store.get().advanced.ntp != on)
        m_store.update([on](clock::ClockSettings &s) { s.advanced.ntp = on; });
    return true;
}

} // namespace vremix::net
