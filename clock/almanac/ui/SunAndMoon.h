#pragma once

#include <QObject>

#include <functional>

namespace vremix {
class ToolWindow;
}

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::almanac {

class SunMoonTab;

// The Sun and Moon's tab of the window "Разное". Its page starts from the
// location of the settings file and today's date, and the location goes back
// to the file, as typed, when the window closes.
class SunAndMoon : public QObject
{
    Q_OBJECT
public:
    SunAndMoon(const clock::ClockContext &ctx, std::function<void(int)> showHelp,
               QObject *parent = nullptr);

    SunMoonTab *makePage(ToolWindow &window);

private:
    const clock::ClockContext &m_ctx;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::almanac
