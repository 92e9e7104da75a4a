#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vremix {
class ToolWindow;
}

namespace vremix::almanac {

// The tabs of the window "Разное". Each is contributed by its own feature
// where the program is put together, with its place in the window's order,
// so a new tab never touches the window; a tab nobody contributed is not
// shown.
class MiscTabs
{
public:
    // The window's order.
    enum Place
    {
        SunMoon = 10,
        TaxCode = 20,
        Weight = 30,
        EuroCheck = 40,
        Encryption = 50,
        Fonts = 60,
        Wallpaper = 70,
    };

    // Makes a tab's page for a window that is opening. A page that keeps
    // something when the window closes listens to the window's closed().
    using MakePage = std::function<QWidget *(ToolWindow &window)>;

    struct Tab
    {
        int place = 0;
        QString caption;
        MakePage make;
    };

    void add(int place, QString caption, MakePage make);

    // By place; tabs of one place in the order they were added.
    const std::vector<Tab> &tabs() const { return m_tabs; }
    bool isEmpty() const { return m_tabs.empty(); }

private:
    std::vector<Tab> m_tabs;
};

} // namespace vremix::almanac
