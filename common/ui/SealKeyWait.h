#pragma once

#include <functional>

class QWidget;

namespace vremix {

class DataProtection;

// Asks for the key to seal what the person typed, in the window they typed it
// in: the keyring may ask them (a locked keyring, a keyring not made yet).
// Meanwhile `busy` (the window, or its button) is disabled and the window
// shows a busy cursor; nothing blocks. `then` runs once the key is at hand or
// cannot be had. A second request while one is under way is dropped.
class SealKeyWait
{
public:
    bool isWaiting() const { return m_waiting; }
    void start(DataProtection &protection, QWidget *busy, std::function<void()> then);

private:
    bool m_waiting = false;
};

} // namespace vremix
