#pragma once

#include "clock/core/ui/SettingsPage.h"

class QCheckBox;
class QSpinBox;

namespace vremix::clock {

class SettingsStore;

// The alarm's snooze button on the tab "Дополнительно": whether the box of a
// ringing alarm offers it, and how many minutes it puts the alarm off.
class SnoozePage : public SettingsPage
{
public:
    explicit SnoozePage(SettingsStore &store) : m_store(store) {}

    static QString tabTitle() { return QStringLiteral("Дополнительно"); }
    QString title() const override { return tabTitle(); }
    QWidget *create(QWidget *parent) override;
    bool apply() override;

private:
    SettingsStore &m_store;
    QCheckBox *m_on = nullptr;
    QSpinBox *m_minutes = nullptr;
};

} // namespace vremix::clock
