#pragma once

namespace vremix {

// Whether the computer has a network to reach servers through.
class OnlineState
{
public:
    virtual ~OnlineState() = default;
    virtual bool isOnline() = 0;
};

} // namespace vremix
