#pragma once

#include "common/platform/KeyboardLayout.h"

#include <QByteArray>

#include <memory>

class QSocketNotifier;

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
    // Listens for XKB group changes on the display's own connection, so an
    // idle clock is woken only when the layout really changes.
    bool watchChanges(bool on) override;

private:
    void readEvents();

    _XDisplay *m_display = nullptr;
    int m_xkbEventBase = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace vremix
