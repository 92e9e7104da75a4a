#pragma once

#include "clock/systools/logic/CleanupRules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::systools {

// The menu's "Чистка" and "Большая чистка": the rules of the section "Чистка"
// applied off the GUI thread, one cleanup at a time (a second asked for
// meanwhile waits its turn), nothing shown. Each run reads the rules when it
// starts; its counters are added on the GUI thread when it ends, to what the
// file holds then, so no run loses a count.
class Cleanup : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Quick,
        Big
    };

    // `homeDir` is the user's home folder, which no rule may clear.
    Cleanup(const clock::ClockContext &ctx, QString homeDir, QObject *parent = nullptr);
    // A cleanup still running stops at its next entry; this waits for that.
    ~Cleanup() override;

    void run(Kind kind);
    bool isBusy() const { return m_running; }
    const QString &homeDir() const { return m_home; }
    CleanupCounters counters() const;

signals:
    // A cleanup has ended and its counters are written.
    void finished(vremix::systools::Cleanup::Kind kind);

private:
    void startNext();
    void finish(Kind kind, qint64 deleted);

    const clock::ClockContext &m_ctx;
    QString m_home;
    QList<Kind> m_queue;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    QThreadPool m_pool;
};

} // namespace vremix::systools
