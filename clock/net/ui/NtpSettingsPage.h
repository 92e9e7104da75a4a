#pragma once

#include "clock/core/ui/SettingsPage.h"

class QCheckBox;

namespace vremix::clock {
class SettingsStore;
}

namespace vremix::net {

// The time synchronisation's group on the tab "Дополнительно": the option
// "Синхронизация по NTP".
class NtpSettingsPage : public clock::SettingsPage
{
public:
    explicit NtpSettingsPage(clock::SettingsStore &store) : m_store(store) {}

    static QString tabTitle();
    QString title() const override { return tabTitle(); }
    QWidget *create(QWidget *parent) override;
    bool apply() override;

private:
    clock::SettingsStore &m_store;
    QCheckBox *m_ntp = nullptr;
};

} // namespace vremix::net
