/*
 * Runs one key preparation at a time. start disables the given widget and sets a busy cursor, and
 * the completion callback restores both before it calls the caller's continuation.
 */
#include "common/ui/SealKeyWait.h"

#include "common/platform/DataProtection.h"

#include <QWidget>

namespace vremix {

void SealKeyWait::start(DataProtection &protection, QWidget *busy, std::function<void()> then)
{
    // A start made while waiting returns at once, and its then is never called.
    if (m_waiting)
        return;
    m_waiting = true;
    busy->setEnabled(false);
    busy->window()->setCursor(Qt::BusyCursor);
    // The answer is dropped with the window.
    protection.prepareKey(DataProtection::KeyNeed::Seal, busy,
                          [this, busy, then = std::move(then)] {
                              m_waiting = false;
                              busy->setEnabled(true);
                              busy->window()->unsetCursor();
                              then();
                          });
}

} // namespace vremix
