#include "clock/core/logic/ProgramLifetime.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "common/Xxe.h"

#include <QCoreApplication>

namespace vremix::clock {

ProgramLifetime::ProgramLifetime(const ClockContext &ctx, EventJournal &journal,
                                 TimeSpeaker &speaker, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_journal(journal), m_speaker(speaker)
{
    m_ctx.menu.bind(QStringLiteral("saveSettings"), [this] { m_ctx.store.save(); });
    m_ctx.menu.bind(QStringLiteral("exit"), [this] { exitProgram(); });

    // The "О программе" lines are kept in the codec's text form, as the
    // program has always kept them.
    static const char *const about[] = {
        "QkyvWvj1zySXZ6DTUwTgUwG1VwyHcuznhuCfiv+^^",
        "IkiLkwSXz61+iAG1YuzwUH4ZiRLU^",
        "JeG+mA16q60ohDG-DQbFdRa2UDGoh",
    };
    for (int i = 0; i < 3; ++i)
        m_ctx.menu.setText(QStringLiteral("about%1").arg(i + 1),
                           xxeDecode(QString::fromLatin1(about[i])).value_or(QString()));
}

void ProgramLifetime::start()
{
    m_journal.record(QStringLiteral("Старт"));
    m_speaker.greet();
}

void ProgramLifetime::exitProgram()
{
    m_ctx.store.save();
    m_journal.record(QStringLiteral("Выход из программы"));
    m_ending = true;
    QCoreApplication::exit(1);
}

void ProgramLifetime::windowClosed()
{
    if (m_ending)
        return;
    m_ending = true;
    announceStopping();
    m_ctx.store.save();
    m_journal.record(QStringLiteral("Неизвестное выключение"));
    // The farewell is heard before the program ends.
    if (m_ctx.store.get().speech.farewell)
        m_speaker.playParting(Parting::Farewell, [] { QCoreApplication::quit(); });
    else
        QCoreApplication::quit();
}

void ProgramLifetime::endAfterSystemRequest(const QString &journalEvent)
{
    announceStopping();
    m_journal.record(journalEvent);
    m_ending = true;
    QCoreApplication::exit(1);
}

void ProgramLifetime::announceStopping()
{
    emit stopping();
}

} // namespace vremix::clock
