/*
 * Runs the viewer's side of a line channel over two file descriptors. A socket notifier calls
 * readInput when input is readable; the bytes are collected in m_pending, whole lines are split
 * off and a show line raises showRequested, while end of input raises clockGone. Writing is
 * blocking: writeLine pushes a line out through the output descriptor, and announceShown and
 * askForHelp only choose which line to send.
 */
#include "clock/net/viewer/ViewerChannel.h"

#include "clock/net/logic/ViewerLines.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace vremix::net {

ViewerChannel::ViewerChannel(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_in(inputFd), m_out(outputFd),
      m_notifier(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &ViewerChannel::readInput);
}

void ViewerChannel::readInput()
{
    char buffer[512];
    const ssize_t n = ::read(m_in, buffer, sizeof buffer);
    // An interrupted or empty read is not an end: the notifier fires again when data comes.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // Zero bytes means the other end closed the pipe; disabling the notifier keeps it from firing
    // again on the closed descriptor, so clockGone is emitted once.
    if (n <= 0) {
        m_notifier->setEnabled(false);
        emit clockGone();
        return;
    }
    m_pending.append(buffer, n);
    // Only whole lines count; a line that never ends is not kept for ever.
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // trimmed strips surrounding whitespace, including a trailing carriage return; any line
        // other than the show line is ignored.
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line == viewerlines::kShow)
            emit showRequested();
    }
    if (m_pending.size() > viewerlines::kMaxLine)
        m_pending.clear();
}

void ViewerChannel::writeLine(const QByteArray &line)
{
    const QByteArray data = line + '\n';
    qsizetype done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so the loop resumes from done until the whole
        // line has gone out.
        const ssize_t n = ::write(m_out, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // An error, such as a closed pipe, drops the rest of the line without telling the caller.
        if (n <= 0)
            return; // nobody listens any more
        done += n;
    }
}

void ViewerChannel::announceShown(bool withView)
{
    writeLine(withView ? viewerlines::kShown : viewerlines::kShownWithoutView);
}

void ViewerChannel::askForHelp(int topic)
{
    // The topic is appended in decimal to kHelp.
    writeLine(viewerlines::kHelp + QByteArray::number(topic));
}

} // namespace vremix::net
