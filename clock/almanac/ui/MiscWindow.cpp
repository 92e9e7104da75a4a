/*
 * Builds the "Разное" window with one tab for each contributed entry, in the list's order.
 */
#include "clock/almanac/ui/MiscWindow.h"

#include "clock/almanac/ui/MiscTabs.h"
#include "common/ui/Controls.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vremix::almanac {

MiscWindow::MiscWindow(const MiscTabs &tabs, QWidget *parent)
    : ToolWindow(windowName(), parent),
      m_tabs(ui::named(new QTabWidget(this), "tabs", windowName()))
{
    setWindowTitle(windowName());
    for (const MiscTabs::Tab &tab : tabs.tabs())
        m_tabs->addTab(tab.make(*this), tab.caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    ui::centreOnScreen(this);
}

} // namespace vremix::almanac
