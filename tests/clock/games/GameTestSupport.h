#pragma once

#include "clock/games/logic/Champions.h"
#include "clock/games/logic/Game.h"

#include <QList>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <stdexcept>

namespace vremix::games {

// Failures print a champions row as it reads.
inline void PrintTo(const ChampionRow &row, std::ostream *os)
{
    *os << '{' << row.name.toStdString() << ", " << row.score << '}';
}

} // namespace vremix::games

namespace vremix::test {

// The games' random numbers, decided by the test: each draw takes the next
// scripted value. A value outside the range the game asked for, or a draw
// after the script has run out, fails the test.
class ScriptedRandom
{
public:
    void push(std::initializer_list<int> values) { m_values.insert(m_values.end(), values); }
    void push(const QList<int> &values)
    {
        m_values.insert(m_values.end(), values.begin(), values.end());
    }
    int left() const { return int(m_values.size()); }

    games::Random seam()
    {
        return [this](int count) {
            asked.append(count);
            if (m_values.empty()) {
                ADD_FAILURE() << "a draw of 1.." << count << " the test did not script";
                throw std::runtime_error("random script ran out");
            }
            const int v = m_values.front();
            m_values.pop_front();
            EXPECT_TRUE(v >= 1 && v <= count) << v << " scripted for a draw of 1.." << count;
            return v;
        };
    }

    // The range of every draw so far.
    QList<int> asked;

private:
    std::deque<int> m_values;
};

} // namespace vremix::test
