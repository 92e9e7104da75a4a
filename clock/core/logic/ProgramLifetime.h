#pragma once

#include <QObject>
#include <QString>

namespace vremix::clock {

struct ClockContext;
class EventJournal;
class TimeSpeaker;

// How the program starts and ends: the start entry and greeting, "Сохранить
// настройки", "Выход", the window closed some other way, and the end after a
// power action the system accepted.
class ProgramLifetime : public QObject
{
    Q_OBJECT
public:
    ProgramLifetime(const ClockContext &ctx, EventJournal &journal, TimeSpeaker &speaker,
                    QObject *parent = nullptr);

    // The journal's "Старт" and the greeting, once everything is set up.
    void start();
    // "Выход": save, journal, end the event loop with status 1 at once.
    void exitProgram();
    // The clock window was closed in another way: stop, save, journal, say
    // goodbye, then end.
    void windowClosed();
    // A power action the system accepted: stop, journal it, end with status 1.
    void endAfterSystemRequest(const QString &journalEvent);
    // Tells the features that stop at every end (the ping monitor).
    void announceStopping();

    bool isEnding() const { return m_ending; }

signals:
    void stopping();

private:
    const ClockContext &m_ctx;
    EventJournal &m_journal;
    TimeSpeaker &m_speaker;
    bool m_ending = false;
};

} // namespace vremix::clock
