/*
 * Appends an event to the shared journal file while the journal setting is on, stamped with the
 * injected time and the profile's user name. A fresh Journal is built for each record.
 */
#include "clock/core/logic/EventJournal.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/Journal.h"
#include "clock/core/logic/SettingsStore.h"

namespace vremix::clock {

EventJournal::EventJournal(const ClockContext &ctx) : m_ctx(ctx) {}

void EventJournal::record(const QString &event)
{
    if (!m_ctx.store.get().journal)
        return;
    Journal(path(), m_ctx.profile.userName()).write(event, m_ctx.now());
}

QString EventJournal::path() const
{
    return m_ctx.profile.sharedFile(Journal::fileName());
}

} // namespace vremix::clock
