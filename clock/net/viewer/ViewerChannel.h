#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace vremix::net {

// The viewer's line channel to the clock that started it: the clock writes
// "show" to bring the window to the front and closes the pipe when it ends;
// the viewer writes "shown" (or "shown without-view") once its window is up
// and "help N" to have the clock show help topic N.
class ViewerChannel : public QObject
{
    Q_OBJECT
public:
    explicit ViewerChannel(int inputFd = 0, int outputFd = 1, QObject *parent = nullptr);

    void announceShown(bool withView);
    void askForHelp(int topic);

signals:
    void showRequested();
    // The clock has ended (its end of the pipe is closed).
    void clockGone();

private:
    void readInput();
    void writeLine(const QByteArray &line);

    int m_in;
    int m_out;
    QSocketNotifier *m_notifier;
    QByteArray m_pending;
};

} // namespace vremix::net
