#pragma once

#include <QPoint>
#include <QSize>

namespace vremix::clock {

// The slide of "Скрыть ": one pixel per step on each axis until the target.
class HideSlide
{
public:
    HideSlide() = default;
    HideSlide(QPoint from, QPoint target) : m_pos(from), m_target(target) {}

    static QPoint target(QSize screen) { return {screen.width() - 10, screen.height() / 5}; }

    bool done() const { return m_pos == m_target; }
    QPoint step();

private:
    QPoint m_pos;
    QPoint m_target;
};

} // namespace vremix::clock
