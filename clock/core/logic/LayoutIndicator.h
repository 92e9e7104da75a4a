#pragma once

#include <QString>

#include <optional>

namespace vremix {
class IniFile;
}

namespace vremix::clock {

// Decides, once a second, whether the keyboard layout indicator shows.
class LayoutIndicator
{
public:
    // The layout's code now (nullopt when it cannot be read) and whether the
    // clock is the active window. Returns the code to show, if any: only a
    // change of layout made in another window shows.
    std::optional<QString> onTick(const std::optional<QString> &code, bool clockActive);

private:
    QString m_previous; // empty at start, so the first tick counts as a change
};

// The name "keybord.ini" gives a layout code, or "неизвестно".
QString layoutName(const IniFile &names, const QString &code);

} // namespace vremix::clock
