#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vremix {

// The desktop's screen saver, and the system values shown beside it: the
// saver program, the shell program and the installation source path.
class ScreenSaverService
{
public:
    virtual ~ScreenSaverService() = default;

    // Starts the screen saver now. `done` comes later, from the event loop,
    // with whether one started; never when `context` is gone.
    virtual void activate(QObject *context, std::function<void(bool started)> done) = 0;
    // Runs the settings program of the desktop's screen saver and calls
    // `done` when it has ended (false: there is none to run).
    virtual void configure(QObject *context, std::function<void(bool ran)> done) = 0;

    // "none" when no saver is set.
    virtual QString saverProgram() = 0;
    virtual bool setSaverProgram(const QString &program) = 0;
    virtual bool disableSaver() = 0;

    virtual QString shell() = 0;
    virtual bool setShell(const QString &program) = 0;
    virtual QString installPath() = 0;
    virtual bool setInstallPath(const QString &folder) = 0;
    // Whether the shell and the installation path change anything here.
    virtual bool shellAndPathTakeEffect() const = 0;
};

} // namespace vremix
