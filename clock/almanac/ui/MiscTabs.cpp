/*
 * Keeps the tab list sorted by place as tabs are added.
 */
#include "clock/almanac/ui/MiscTabs.h"

#include <algorithm>

namespace vremix::almanac {

void MiscTabs::add(int place, QString caption, MakePage make)
{
    // upper_bound finds the first tab with a greater place, so a second tab at place 50 goes after
    // the first.
    const auto at = std::upper_bound(m_tabs.begin(), m_tabs.end(), place,
                                     [](int p, const Tab &t) { return p < t.place; });
    m_tabs.insert(at, Tab{place, std::move(caption), std::move(make)});
}

} // namespace vremix::almanac
