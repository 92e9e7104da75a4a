#pragma once

#include <QObject>

class QSocketNotifier;

namespace vremix {

// SIGTERM and SIGHUP (a log-off through logind, `kill`, a closed terminal)
// reach the event loop as a signal instead of ending the process at once, so
// the program can save and journal first. One instance at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vremix
