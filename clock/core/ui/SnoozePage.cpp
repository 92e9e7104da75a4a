/*
 * Builds the snooze row from the stored snooze settings and writes it back on apply. create must
 * run before apply, since apply reads the check box and spin box that create makes. The minutes
 * box is enabled only while the check box is ticked, but its value is stored either way.
 */
#include "clock/core/ui/SnoozePage.h"

#include "clock/core/logic/ClockSettings.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>

namespace vremix::clock {

QWidget *SnoozePage::create(QWidget *parent)
{
    const SnoozeSettings &s = m_store.get().snooze;
    QGroupBox *group = ui::groupBox(parent, "snoozeGroup", QStringLiteral("Будильник"));
    auto *row = new QHBoxLayout(group);
    m_on = ui::checkBox(group, "snoozeOn", QStringLiteral("Кнопка «Отложить» у будильника"));
    m_on->setChecked(s.on);
    m_minutes = ui::named(new QSpinBox(group), "snoozeMinutes",
                          QStringLiteral("На сколько минут откладывать"));
    // QSpinBox clamps both the stored and the typed value to this range, so apply only ever stores
    // minutes inside it.
    m_minutes->setRange(kSnoozeMinMinutes, kSnoozeMaxMinutes);
    m_minutes->setSuffix(QStringLiteral(" мин."));
    m_minutes->setValue(s.minutes);
    m_minutes->setEnabled(s.on);
    QObject::connect(m_on, &QCheckBox::toggled, m_minutes, &QWidget::setEnabled);
    row->addWidget(m_on);
    row->addWidget(m_minutes);
    row->addStretch();
    return group;
}

bool SnoozePage::apply()
{
    const SnoozeSettings chosen{m_on->isChecked(), m_minutes->value()};
    m_store.update([&](ClockSettings &s) { s.snooze = chosen; });
    // Neither control can hold a value to refuse, so this page never stops the dialog's apply.
    return true;
}

} // namespace vremix::clock
