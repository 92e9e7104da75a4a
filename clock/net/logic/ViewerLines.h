#pragma once

namespace vremix::net::viewerlines {

// The lines the clock and the informer viewer exchange over the viewer's
// input and output pipes.
inline constexpr char kShow[] = "show";                           // clock -> viewer
inline constexpr char kShown[] = "shown";                         // viewer -> clock
inline constexpr char kShownWithoutView[] = "shown without-view"; // viewer -> clock
inline constexpr char kHelp[] = "help ";                          // viewer -> clock, + topic
// Longer lines are no lines of the channel.
inline constexpr int kMaxLine = 4096;

} // namespace vremix::net::viewerlines
