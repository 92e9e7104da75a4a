/*
 * Opens a private X connection with XKB and reads the active keyboard group. It maps that group,
 * through the comma-separated layout list of the XKB rules property, to a layout code. The
 * constructor leaves m_xkbEventBase at -1 when the extension does not answer, and watchChanges
 * then refuses to watch. Watching selects group-change state events and puts a QSocketNotifier on
 * the connection's socket. readEvents drains every pending event and emits layoutChanged at most
 * once per batch.
 */
#include "common/platform/linux/XkbKeyboardLayout.h"

#include <QSocketNotifier>
#include <QStringList>

#include <X11/XKBlib.h>
#include <X11/extensions/XKBrules.h>

#include <cstdlib>

namespace vremix {

XkbKeyboardLayout::XkbKeyboardLayout(const QByteArray &displayName)
{
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    // An empty name passes null, so Xlib uses $DISPLAY; a failed open leaves m_display null and
    // available() false.
    m_display = XkbOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr,
                               nullptr, &major, &minor, &reason);
    int opcode = 0;
    int errorBase = 0;
    if (m_display &&
        !XkbQueryExtension(m_display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor))
        m_xkbEventBase = -1;
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    // The notifier is destroyed first, while the socket it watches is still open.
    m_notifier.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

std::optional<QString> XkbKeyboardLayout::currentCode()
{
    if (!m_display)
        return std::nullopt;
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    XkbRF_VarDefsRec vars{};
    char *rulesFile = nullptr;
    // The rule strings come from malloc and are released with free; free on a null pointer does
    // nothing.
    if (!XkbRF_GetNamesProp(m_display, &rulesFile, &vars) || !vars.layout) {
        std::free(rulesFile);
        return std::nullopt;
    }
    const QStringList layouts = QString::fromLatin1(vars.layout).split(u',');
    std::free(rulesFile);
    std::free(vars.model);
    std::free(vars.layout);
    std::free(vars.variant);
    std::free(vars.options);
    // Example: with layouts "us,ru" and group 1 the result is layoutCodeForXkb("ru"); a group past
    // the list gives nullopt.
    const int group = state.group;
    if (group < 0 || group >= layouts.size())
        return std::nullopt;
    return layoutCodeForXkb(layouts[group]);
}

bool XkbKeyboardLayout::watchChanges(bool on)
{
    if (!m_display || m_xkbEventBase < 0)
        return false;
    // The mask picks the group detail; the details value turns it on (mask) or off (0).
    const unsigned long details = on ? XkbGroupStateMask : 0;
    XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, details);
    XFlush(m_display);
    if (!on) {
        m_notifier.reset();
        // With the notifier already gone, draining emits nothing.
        readEvents(); // drop what came before the switch-off
        return true;
    }
    if (!m_notifier) {
        m_notifier =
            std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                         &XkbKeyboardLayout::readEvents);
    }
    return true;
}

void XkbKeyboardLayout::readEvents()
{
    bool groupChanged = false;
    // XPending reads what the socket holds, so the notifier does not fire again
    // for bytes already taken.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == m_xkbEventBase) {
            const auto *xkb = reinterpret_cast<const XkbEvent *>(&event);
            if (xkb->any.xkb_type == XkbStateNotify && (xkb->state.changed & XkbGroupStateMask))
                groupChanged = true;
        }
    }
    // A batch of several group events gives one signal, and only while watching.
    if (groupChanged && m_notifier)
        emit layoutChanged();
}

} // namespace vremix
