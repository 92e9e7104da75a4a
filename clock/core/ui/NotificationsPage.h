#pragma once

#include "clock/core/ui/SettingsPage.h"

class QCheckBox;

namespace vremix::clock {

class SettingsStore;

// The desktop notifications' part of the tab "Дополнительно".
class NotificationsPage : public SettingsPage
{
public:
    explicit NotificationsPage(SettingsStore &store) : m_store(store) {}
    QString title() const override;
    QWidget *create(QWidget *parent) override;
    bool apply() override;

private:
    SettingsStore &m_store;
    QCheckBox *m_onDesktop = nullptr;
};

} // namespace vremix::clock
