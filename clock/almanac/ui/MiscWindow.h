#pragma once

#include "common/ui/ToolWindow.h"

class QTabWidget;

namespace vremix::almanac {

class MiscTabs;

// The window "Разное": one page for every tab contributed, in their order.
class MiscWindow : public ToolWindow
{
    Q_OBJECT
public:
    explicit MiscWindow(const MiscTabs &tabs, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Разное"); }

    QTabWidget *tabs() const { return m_tabs; }

private:
    QTabWidget *m_tabs;
};

} // namespace vremix::almanac
