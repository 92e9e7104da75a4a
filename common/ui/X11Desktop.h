#pragma once

class QWidget;

namespace vremix::x11 {

// Asks the window manager to keep the window off the taskbar and the pager.
// Does nothing when the program does not run on X11.
void setSkipTaskbar(QWidget *window);

} // namespace vremix::x11
