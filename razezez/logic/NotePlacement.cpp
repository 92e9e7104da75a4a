/*
 * Clamps a placement read from the file: a width of 1000000 becomes 8192, a left of -40000 becomes
 * -32768, and the skin is kept.
 */
#include "razezez/logic/NotePlacement.h"

#include <algorithm>

namespace vremix::razezez {

NotePlacement NotePlacement::bounded() const
{
    NotePlacement p = *this;
    p.top = std::clamp(top, kMinCoordinate, kMaxCoordinate);
    p.left = std::clamp(left, kMinCoordinate, kMaxCoordinate);
    p.width = std::clamp(width, kMinSide, kMaxSide);
    p.height = std::clamp(height, kMinSide, kMaxSide);
    return p;
}

} // namespace vremix::razezez
