#pragma once

#include <QString>

#include <optional>

namespace vremix {

// The keyboard layout in use, as the 8-hex-digit language code the layout
// names file is keyed by ("00000419" for Russian).
class KeyboardLayoutService
{
public:
    virtual ~KeyboardLayoutService() = default;
    // False when the session gives no layout information at all.
    virtual bool available() = 0;
    virtual std::optional<QString> currentCode() = 0;
};

// The language code of an XKB layout name ("ru" → "00000419"); an unknown
// layout gets "xkb:" + its name, which no names file lists.
QString layoutCodeForXkb(const QString &layout);

} // namespace vremix
