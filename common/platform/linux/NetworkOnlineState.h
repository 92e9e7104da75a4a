#pragma once

#include "common/platform/OnlineState.h"

namespace vremix {

// The desktop's network state when Qt has a reachability backend for it
// (NetworkManager); else online means an interface that is up and has an
// address other than loopback.
class NetworkOnlineState : public OnlineState
{
public:
    bool isOnline() override;
    static bool hasNonLoopbackAddress();

private:
    bool m_tried = false;
    bool m_haveBackend = false;
};

} // namespace vremix
