#pragma once

#include "common/platform/KeyboardLayout.h"

#include <QByteArray>

struct _XDisplay;

namespace vremix {

// The active XKB group of an X display (XWayland included) and the layout
// list of the rules in force ("us,ru").
class XkbKeyboardLayout : public KeyboardLayoutService
{
public:
    // An empty name means $DISPLAY.
    explicit XkbKeyboardLayout(const QByteArray &displayName = QByteArray());
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout &) = delete;
    XkbKeyboardLayout &operator=(const XkbKeyboardLayout &) = delete;

    bool available() override { return m_display != nullptr; }
    std::optional<QString> currentCode() override;

private:
    _XDisplay *m_display = nullptr;
};

} // namespace vremix
