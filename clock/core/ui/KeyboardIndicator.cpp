/*
 * Drives the keyboard layout indicator. When it is on, it listens to the desktop's layout-change
 * events, or polls on timer 14 if listening cannot be set up. check then shows the new layout's
 * name near the cursor in a LayoutIndicatorWindow. The menu item's checked state is saved to the
 * settings and switches the indicator on or off. start must run after construction to apply the
 * stored setting or grey the item out.
 */
#include "clock/core/ui/KeyboardIndicator.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockStrip.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"
#include "clock/core/ui/LayoutIndicatorWindow.h"
#include "common/IniFile.h"
#include "common/platform/KeyboardLayout.h"

namespace vremix::clock {
namespace {

const QString kItem = QStringLiteral("keyboardIndicator");

} // namespace

KeyboardIndicator::KeyboardIndicator(const ClockContext &ctx, ClockStrip &strip,
                                     std::function<QPoint()> cursorPos, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_strip(strip), m_cursorPos(std::move(cursorPos)),
      m_window(std::make_unique<LayoutIndicatorWindow>())
{
    setUpTimer(m_poll, TimerId::KeyboardIndicator);
    connect(&m_poll, &QTimer::timeout, this, &KeyboardIndicator::check);
    connect(m_ctx.platform.keyboard, &KeyboardLayoutService::layoutChanged, this, [this] {
        // Events are ignored unless listening is on, so a signal that arrives after switching off,
        // or while polling, does nothing.
        if (m_listening)
            check();
    });
    m_ctx.menu.bind(kItem, [this] {
        const bool on = m_ctx.menu.isChecked(kItem);
        // The setting is saved before switching, so the stored value matches the item even when
        // setOn returns early.
        m_ctx.store.update([on](ClockSettings &s) { s.desktop.keyboardIndicator = on; });
        setOn(on);
    });
    m_ctx.menu.setChecked(kItem, m_ctx.store.get().desktop.keyboardIndicator);
}

KeyboardIndicator::~KeyboardIndicator()
{
    // Change watching is released on destruction only if it was taken.
    if (m_listening)
        m_ctx.platform.keyboard->watchChanges(false);
}

void KeyboardIndicator::start()
{
    if (!m_ctx.platform.keyboard->available()) {
        m_ctx.menu.setEnabled(kItem, false,
                              QStringLiteral("Сеанс не сообщает раскладку клавиатуры "
                                             "(Wayland без XWayland), показывать нечего."));
        return;
    }
    if (m_ctx.store.get().desktop.keyboardIndicator)
        setOn(true);
}

void KeyboardIndicator::setOn(bool on)
{
    if (!on) {
        m_poll.stop();
        if (m_listening)
            m_ctx.platform.keyboard->watchChanges(false);
        m_listening = false;
        return;
    }
    // The indicator is already on in either mode; a second call must not register again or start
    // polling while listening.
    if (m_listening || m_poll.isActive())
        return;
    m_listening = m_ctx.platform.keyboard->watchChanges(true);
    // When watchChanges(true) fails, no events will arrive, so the once-a-second poll takes over.
    if (!m_listening)
        m_poll.start();
    // The layout in force now is where changes are counted from; it is not
    // shown itself.
    m_layout.onTick(m_ctx.platform.keyboard->currentCode(), true);
}

void KeyboardIndicator::check()
{
    const std::optional<QString> code =
        m_layout.onTick(m_ctx.platform.keyboard->currentCode(), m_strip.isActiveStrip());
    if (!code)
        return;
    // The names file is read again on each change rather than cached.
    const IniFile names(m_ctx.profile.deliveredFile(u"keybord.ini"));
    m_ctx.beforeWindow();
    m_window->showAt(layoutName(names, *code), m_cursorPos());
}

} // namespace vremix::clock
