/*
 * Reports a layout code only on the first tick it differs from the last read code and the clock is
 * not active, and looks up layout names.
 */
#include "clock/core/logic/LayoutIndicator.h"

#include "common/IniFile.h"

namespace vremix::clock {

std::optional<QString> LayoutIndicator::onTick(const std::optional<QString> &code, bool clockActive)
{
    if (!code)
        return std::nullopt;
    const bool changed = *code != m_previous;
    m_previous = *code;
    if (!changed || clockActive)
        return std::nullopt;
    return code;
}

QString layoutName(const IniFile &names, const QString &code)
{
    return names.readString(u"Раскладки", code, QStringLiteral("неизвестно"));
}

} // namespace vremix::clock
