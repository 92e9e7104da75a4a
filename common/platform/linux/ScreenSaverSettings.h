#pragma once

#include <QString>

#include <functional>

namespace vremix {

class XScreenSaverResources;

// The one writer of the screen saver's settings: xscreensaver's file where
// xscreensaver is set up (the file exists), else the per-user platform store.
// The marquee text, the saver program and its switch go there; the shell and
// the installation path, which a Linux desktop has no use for, always go to
// the store.
class ScreenSaverSettings
{
public:
    ScreenSaverSettings(QString xscreensaverFile, QString platformStoreFile);

    bool usesXScreenSaver() const;

    bool setMarqueeText(const QString &text);

    // xscreensaver: "none" in mode off, the selected saver's program in mode
    // one, otherwise the mode ("random", "blank", ...). The store: its value,
    // "none" when absent.
    QString saverProgram() const;
    // xscreensaver: selects the saver that runs `program` (adding it to the
    // list when it is not there) in mode one; an empty text switches the saver
    // off. False when nothing was written.
    bool setSaverProgram(const QString &program);
    bool disableSaver();

    // "Нету" when absent.
    QString shell() const;
    bool setShell(const QString &program);
    QString installPath() const;
    bool setInstallPath(const QString &folder);

    // Files larger than this are no settings file of xscreensaver's.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

private:
    // Reads xscreensaver's file, applies `change` and writes the file back in
    // one step; false (and the file untouched) when it cannot be read or
    // `change` refuses.
    bool rewrite(const std::function<bool(XScreenSaverResources &)> &change) const;
    bool writeStore(QStringView section, QStringView key, const QString &value) const;
    QString readStore(QStringView section, QStringView key, const QString &def) const;

    QString m_xscreensaverFile;
    QString m_storeFile;
};

} // namespace vremix
