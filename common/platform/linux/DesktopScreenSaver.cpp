/*
 * Starts and configures the screen saver of a freedesktop session without blocking. Starting calls
 * SetActive on org.freedesktop.ScreenSaver; when that fails or says no, the known starter programs
 * run in turn until one exits cleanly. Configuring runs the first settings program found for the
 * desktop. Both share run(), which walks a command list asynchronously, and each answer goes
 * through a wrapper that stays silent once the caller's context is gone.
 */
#include "common/platform/linux/DesktopScreenSaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace vremix {

namespace {

// Calls `done` unless the one who asked has gone meanwhile.
std::function<void(bool)> guarded(QObject *context, std::function<void(bool)> done)
{
    // hasContext tells a null context (always answer) from one that was given and has since been
    // destroyed (never answer); the QPointer alone is null in both cases.
    return [context = QPointer<QObject>(context), hasContext = context != nullptr,
            done = std::move(done)](bool ok) {
        if (done && (!hasContext || context))
            done(ok);
    };
}

} // namespace

DesktopScreenSaver::DesktopScreenSaver(ScreenSaverSettings settings, QString desktop,
                                       QString busAddress, QStringList searchPath, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_desktop(std::move(desktop)),
      m_busAddress(std::move(busAddress)), m_searchPath(std::move(searchPath))
{
}

QList<DesktopScreenSaver::Command> DesktopScreenSaver::starters()
{
    return {{QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}},
            {QStringLiteral("xscreensaver-command"), {QStringLiteral("-activate")}}};
}

QList<DesktopScreenSaver::Command> DesktopScreenSaver::settingsPrograms(const QString &desktop,
                                                                        bool xscreensaverSetUp)
{
    const QList<Command> xscreensaver = {{QStringLiteral("xscreensaver-settings"), {}},
                                         {QStringLiteral("xscreensaver-demo"), {}}};
    QList<Command> out;
    // With xscreensaver set up, its programs lead the list; otherwise they are appended after the
    // desktop's own, as a last resort.
    if (xscreensaverSetUp)
        out += xscreensaver;
    // The desktop value may name several desktops separated by colons; e.g. "ubuntu:GNOME" gives
    // "ubuntu" (nothing) then "gnome" (gnome-control-center), and each known name adds its
    // programs in that order.
    for (const QString &name : desktop.toLower().split(u':', Qt::SkipEmptyParts)) {
        if (name == u"kde") {
            out += {{QStringLiteral("kcmshell6"), {QStringLiteral("kcm_screenlocker")}},
                    {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_screenlocker")}}};
        } else if (name == u"xfce") {
            out += {{QStringLiteral("xfce4-screensaver-preferences"), {}}};
        } else if (name == u"mate") {
            out += {{QStringLiteral("mate-screensaver-preferences"), {}}};
        } else if (name == u"x-cinnamon" || name == u"cinnamon") {
            out += {{QStringLiteral("cinnamon-settings"), {QStringLiteral("screensaver")}}};
        } else if (name == u"gnome" || name == u"unity" || name == u"budgie") {
            out += {{QStringLiteral("gnome-control-center"), {}}};
        }
    }
    // xscreensaver's own program also sets it up for a desktop without a saver.
    if (!xscreensaverSetUp)
        out += xscreensaver;
    return out;
}

void DesktopScreenSaver::activate(QObject *context, std::function<void(bool started)> done)
{
    auto answer = guarded(context, std::move(done));
    QDBusConnection bus =
        m_busAddress.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(m_busAddress, QStringLiteral("vremix ") + m_busAddress);
    if (!bus.isConnected()) {
        // This object is the context here, because answer already checks the caller's context.
        run(starters(), true, this, answer);
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                    QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                    QStringLiteral("org.freedesktop.ScreenSaver"),
                                                    QStringLiteral("SetActive"));
    m << true;
    // The bus call has a 10-second limit; a timeout arrives as an error reply and falls back to
    // the starter programs.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(m, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, answer] {
        watcher->deleteLater();
        const QDBusPendingReply<bool> reply = *watcher;
        // A reply of false, the service refusing, also falls back to the starters.
        if (!reply.isError() && reply.value())
            answer(true);
        else
            run(starters(), true, this, answer);
    });
}

void DesktopScreenSaver::configure(QObject *context, std::function<void(bool ran)> done)
{
    // fallThrough is false: once a settings program has started, its exit status is not judged and
    // no other program is tried.
    run(settingsPrograms(m_desktop, m_settings.usesXScreenSaver()), false, this,
        guarded(context, std::move(done)));
}

void DesktopScreenSaver::run(QList<Command> commands, bool fallThrough, QObject *context,
                             std::function<void(bool)> done)
{
    while (!commands.isEmpty()) {
        // commands is held by value, so the rest of the list is copied into the callbacks for the
        // next attempt.
        const Command c = commands.takeFirst();
        const QString program = m_searchPath.isEmpty()
                                    ? QStandardPaths::findExecutable(c.program)
                                    : QStandardPaths::findExecutable(c.program, m_searchPath);
        // A program not found on the search path is skipped without starting anything.
        if (program.isEmpty())
            continue;
        // The process belongs to this service, not to a window: a settings
        // program outlives the window that started it.
        auto *process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        auto next = [this, process, commands, fallThrough, context, done](bool ok) {
            process->deleteLater();
            // With fallThrough set, a failed starter moves on to the remaining commands; without
            // it, the result goes straight back.
            if (ok || !fallThrough)
                done(ok);
            else
                run(commands, fallThrough, context, done);
        };
        connect(process, &QProcess::finished, this,
                [next, fallThrough](int code, QProcess::ExitStatus status) {
                    // A settings program has done its work whatever it returns.
                    next(!fallThrough || (status == QProcess::NormalExit && code == 0));
                });
        // One that cannot start at all makes way for the next.
        connect(process, &QProcess::errorOccurred, this,
                [this, process, commands, fallThrough, context, done](QProcess::ProcessError e) {
                    // Other errors, such as a crash, are followed by finished, which handles them;
                    // only a failed start never emits finished.
                    if (e != QProcess::FailedToStart)
                        return;
                    process->deleteLater();
                    run(commands, fallThrough, context, done);
                });
        // Only one process runs at a time: the loop ends after starting it, and its callbacks
        // continue the walk.
        process->start(program, c.arguments);
        return;
    }
    // Reached when no command was found; the failure is queued, so done still runs only after the
    // call returns.
    QTimer::singleShot(0, context, [done] { done(false); });
}

} // namespace vremix
