#pragma once

#include "clock/almanac/logic/FileCrypt.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace vremix::almanac {

// Runs one file job at a time off the GUI thread and reports on the GUI
// thread. Nothing here ever waits for the job: cancelling asks it to stop at
// its next piece, and a job still running when this goes ends by itself,
// removing its temporary file.
class FileJobRunner : public QObject
{
    Q_OBJECT
public:
    // Everything the work uses must be owned by it: it may outlive this.
    using Work = std::function<JobResult(JobControl &control)>;

    explicit FileJobRunner(QObject *parent = nullptr);
    ~FileJobRunner() override;

    // False when a job is running.
    bool start(Work work);
    bool isRunning() const { return m_state != nullptr; }
    void cancel();

signals:
    // While the job runs, a few times a second.
    void progress(qint64 done, qint64 total);
    // Also after a cancel.
    void finished(const vremix::almanac::JobResult &result);

private:
    struct State;
    void poll();

    std::shared_ptr<State> m_state;
    QTimer m_poll;
};

} // namespace vremix::almanac
