/*
 * Each step moves one pixel per axis toward the target, so (5,3) heading for (8,3) becomes (6,3).
 */
#include "clock/core/logic/HideSlide.h"

namespace vremix::clock {

QPoint HideSlide::step()
{
    auto toward = [](int v, int t) { return v < t ? v + 1 : (v > t ? v - 1 : v); };
    m_pos = QPoint(toward(m_pos.x(), m_target.x()), toward(m_pos.y(), m_target.y()));
    return m_pos;
}

} // namespace vremix::clock
