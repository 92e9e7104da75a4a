#pragma once

#include <QObject>
#include <QString>

namespace vremix::clock {

struct ClockContext;
class EventJournal;
class TimeSpeaker;

// How the program starts and ends: the start entry and greeting, "Сохранить
// настройки", "Выход", the window closed some other way, the end of the
// session and termination by a signal. Whatever ends the program, it is
// journaled and saved once.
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
    // The clock window was closed: by the user (save, journal an unknown end,
    // goodbye), or by the end of a session the clock has committed to.
    void windowClosed();

    // The session manager asked for the data and got it (the settings are
    // saved). That alone may be a checkpoint; only a quit that follows makes
    // it the end of the session.
    void sessionCommitted();
    // The system shuts down now (logind's announcement): save, journal,
    // goodbye within the bound.
    void systemShuttingDown();
    // SIGTERM or SIGHUP: save, journal, end at once, without the farewell.
    void terminated();

    // A power action is about to be asked for: should the system end the
    // program before the answer comes, this is the entry it gets.
    void expectEnd(const QString &journalEvent) { m_expected = journalEvent; }
    // The system accepted the power action: stop, journal it, end with status 1.
    void endAfterSystemRequest(const QString &journalEvent);
    // Tells the features that stop at every end (the ping monitor).
    void announceStopping();

    bool isEnding() const { return m_ending; }
    // How long the farewell is waited for at most.
    void setFarewellLimit(int ms) { m_farewellLimitMs = ms; }

signals:
    void stopping();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The one end: what every way out shares. Returns false when the program
    // is already ending.
    bool end(const QString &journalEvent, bool save);
    void sayGoodbyeWithin(int limitMs);

    const ClockContext &m_ctx;
    EventJournal &m_journal;
    TimeSpeaker &m_speaker;
    bool m_ending = false;
    bool m_sessionCommitted = false;
    bool m_sessionEnding = false;
    QString m_expected;
    int m_farewellLimitMs = 4000;
};

} // namespace vremix::clock
