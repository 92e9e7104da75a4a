/*
 * Turns SIGTERM and SIGHUP into a Qt signal. The handler writes the signal number as one byte into
 * one end of a socket pair. A QSocketNotifier on the other end wakes the event loop, and
 * readSignal reads the byte and emits terminationRequested. The destructor restores default
 * handling before it closes the sockets.
 */
#include "common/platform/linux/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vremix {
namespace {

// The handler may only do async-signal-safe things: it writes the signal's
// number into a socket the event loop watches.
int g_pipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = static_cast<char>(number);
    // The writing end is non-blocking, so the handler never stalls. A failed write, such as into a
    // full socket, is ignored.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

void install(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning("clock: SIGTERM and SIGHUP cannot be caught");
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    install(SIGTERM, onSignal);
    install(SIGHUP, onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Default handling comes back before the sockets close, so a late signal never writes to a
    // closed or reused descriptor.
    install(SIGTERM, SIG_DFL);
    install(SIGHUP, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    // Reads one byte per activation; while more bytes wait, the notifier fires again for the rest.
    if (::read(g_pipe[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace vremix
