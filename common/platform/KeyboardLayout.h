#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace vremix {

// The keyboard layout in use, as the 8-hex-digit language code the layout
// names file is keyed by ("00000419" for Russian).
class KeyboardLayoutService : public QObject
{
    Q_OBJECT
public:
    // False when the session gives no layout information at all.
    virtual bool available() = 0;
    virtual std::optional<QString> currentCode() = 0;
    // Starts or stops layoutChanged(); false when this desktop cannot tell
    // about changes, so the caller has to ask now and then instead.
    virtual bool watchChanges(bool on)
    {
        Q_UNUSED(on);
        return false;
    }

signals:
    // The active layout may have changed.
    void layoutChanged();
};

// The language code of an XKB layout name ("ru" → "00000419"); an unknown
// layout gets "xkb:" + its name, which no names file lists.
QString layoutCodeForXkb(const QString &layout);

} // namespace vremix
