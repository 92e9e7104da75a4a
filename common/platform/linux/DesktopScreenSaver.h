#pragma once

#include "common/platform/ScreenSaver.h"
#include "common/platform/linux/ScreenSaverSettings.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace vremix {

// The screen saver of a freedesktop session: started through the session
// bus's org.freedesktop.ScreenSaver, else by xdg-screensaver or xscreensaver
// itself; configured by xscreensaver's settings program where xscreensaver is
// set up, else by the desktop's own. Nothing here waits: every call answers
// from the event loop.
class DesktopScreenSaver : public QObject, public ScreenSaverService
{
    Q_OBJECT
public:
    // `busAddress` empty: the session bus. `searchPath` empty: PATH.
    // `desktop`: $XDG_CURRENT_DESKTOP.
    DesktopScreenSaver(ScreenSaverSettings settings, QString desktop, QString busAddress = {},
                       QStringList searchPath = {}, QObject *parent = nullptr);

    void activate(QObject *context, std::function<void(bool started)> done) override;
    void configure(QObject *context, std::function<void(bool ran)> done) override;

    QString saverProgram() override { return m_settings.saverProgram(); }
    bool setSaverProgram(const QString &program) override
    {
        return m_settings.setSaverProgram(program);
    }
    bool disableSaver() override { return m_settings.disableSaver(); }
    QString shell() override { return m_settings.shell(); }
    bool setShell(const QString &program) override { return m_settings.setShell(program); }
    QString installPath() override { return m_settings.installPath(); }
    bool setInstallPath(const QString &folder) override
    {
        return m_settings.setInstallPath(folder);
    }
    bool shellAndPathTakeEffect() const override { return false; }

    struct Command
    {
        QString program;
        QStringList arguments;
        bool operator==(const Command &) const = default;
    };
    // The settings programs to try, best first.
    static QList<Command> settingsPrograms(const QString &desktop, bool xscreensaverSetUp);
    // What starts the saver when no service on the bus answers.
    static QList<Command> starters();

private:
    // Runs the first of `commands` found on the search path; the next one
    // when it fails and `fallThrough` is set.
    void run(QList<Command> commands, bool fallThrough, QObject *context,
             std::function<void(bool)> done);

    ScreenSaverSettings m_settings;
    QString m_desktop;
    QString m_busAddress;
    QStringList m_searchPath;
};

} // namespace vremix
