#pragma once

#include "clock/core/logic/ClockSettings.h"
#include "common/IniFile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vremix::clock {

// The one place the clock's settings live while it runs. Features read them
// with get(), change them with update() (which tells every listener through
// changed()), and the settings save writes them as a whole.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    // `path` is the settings file; nothing is read until load().
    explicit SettingsStore(QString path, QObject *parent = nullptr);

    const QString &path() const { return m_path; }

    // Reads the settings file; a missing file gives the defaults, and so does
    // a file that is refused (not a regular file, or far too large), which is
    // then never overwritten; loadProblem() says why.
    void load();
    const std::optional<QString> &loadProblem() const { return m_loadProblem; }

    const ClockSettings &get() const { return m_settings; }

    template <class Change> void update(Change &&change)
    {
        change(m_settings);
        emit changed();
    }

    // Live state a feature keeps outside the store (where the window is, the
    // font it shows) is written back by its hook just before every save.
    void addSaveHook(std::function<void(ClockSettings &)> hook);
    // Files the settings save writes after the settings file, in the order
    // added (the mail and wallpaper settings); each returns false on failure.
    void addCompanionFile(std::function<bool()> save);

    // The settings save: the settings file as it is on disk now with the
    // store's keys replaced, written once, then the companion files. False
    // when a file could not be written; the old file then stays.
    bool save();

    // Keys of the same file that a feature reads and writes at once, outside
    // the settings save ("Уровень_прозрачности", the scrolling-line texts):
    // the file as it is on disk now, and a change written at once.
    IniFile readFile() const;
    bool writeKeys(const std::function<void(IniFile &)> &write);

signals:
    void changed();

private:
    QString m_path;
    ClockSettings m_settings;
    std::optional<QString> m_loadProblem;
    std::vector<std::function<void(ClockSettings &)>> m_saveHooks;
    std::vector<std::function<bool()>> m_companions;
};

} // namespace vremix::clock
