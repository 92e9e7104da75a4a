#include "common/platform/linux/XkbKeyboardLayout.h"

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
    m_display = XkbOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr,
                               nullptr, &major, &minor, &reason);
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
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
    const int group = state.group;
    if (group < 0 || group >= layouts.size())
        return std::nullopt;
    return layoutCodeForXkb(layouts[group]);
}

} // namespace vremix
