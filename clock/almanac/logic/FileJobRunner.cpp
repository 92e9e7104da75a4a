#include "clock/almanac/logic/FileJobRunner.h"

#include <QThreadPool>

#include <mutex>
#include <optional>

namespace vremix::almanac {

struct FileJobRunner::State
{
    JobControl control;
    std::mutex mutex;
    std::optional<JobResult> result;
};

FileJobRunner::FileJobRunner(QObject *parent) : QObject(parent)
{
    // The worker hands back nothing but its result, read here: no signal
    // crosses from a thread whose receiver may be gone.
    m_poll.setInterval(30);
    connect(&m_poll, &QTimer::timeout, this, &FileJobRunner::poll);
}

FileJobRunner::~FileJobRunner()
{
    cancel();
}

bool FileJobRunner::start(Work work)
{
    if (m_state)
        return false;
    m_state = std::make_shared<State>();
    QThreadPool::globalInstance()->start([state = m_state, work = std::move(work)]() mutable {
        JobResult result = work(state->control);
        // The work's streams and files go on this thread, before the result
        // is seen.
        work = nullptr;
        const std::lock_guard lock(state->mutex);
        state->result = std::move(result);
    });
    m_poll.start();
    return true;
}

void FileJobRunner::cancel()
{
    if (m_state)
        m_state->control.cancelled = true;
}

void FileJobRunner::poll()
{
    if (!m_state)
        return;
    std::optional<JobResult> result;
    {
        const std::lock_guard lock(m_state->mutex);
        result.swap(m_state->result);
    }
    emit progress(m_state->control.done, m_state->control.total);
    if (!result)
        return;
    m_poll.stop();
    m_state.reset();
    emit finished(*result);
}

} // namespace vremix::almanac
