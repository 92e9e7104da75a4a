#include "clock/core/logic/ProgramLifetime.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "common/Xxe.h"
#include "common/platform/Sound.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vremix::clock {
namespace {

const QString kSessionEnd = QStringLiteral("Выключение компьютера");

} // namespace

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

    // A quit after the session manager's data request is the session's end.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void ProgramLifetime::start()
{
    m_journal.record(QStringLiteral("Старт"));
    m_speaker.greet();
}

bool ProgramLifetime::end(const QString &journalEvent, bool save)
{
    if (m_ending)
        return false;
    m_ending = true;
    announceStopping();
    if (save)
        m_ctx.store.save();
    m_journal.record(journalEvent);
    // Nothing that still plays may keep the program alive.
    m_ctx.platform.sound->stopAll();
    return true;
}

void ProgramLifetime::exitProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    m_ctx.store.save();
    m_journal.record(QStringLiteral("Выход из программы"));
    m_ctx.platform.sound->stopAll();
    QCoreApplication::exit(1);
}

void ProgramLifetime::windowClosed()
{
    if (m_sessionEnding) {
        // Saved when the session manager asked; the quit ends the loop
        // right after this, so the farewell is waited for here.
        if (end(kSessionEnd, false))
            sayGoodbyeWithin(m_farewellLimitMs);
        return;
    }
    if (!end(QStringLiteral("Неизвестное выключение"), true))
        return;
    if (!m_ctx.store.get().speech.farewell) {
        QCoreApplication::quit();
        return;
    }
    // The farewell is heard before the program ends, but never for long.
    auto quitOnce = std::make_shared<bool>(false);
    auto quit = [quitOnce] {
        if (!std::exchange(*quitOnce, true))
            QCoreApplication::quit();
    };
    m_speaker.playParting(Parting::Farewell, quit);
    QTimer::singleShot(m_farewellLimitMs, qApp, quit);
}

void ProgramLifetime::sessionCommitted()
{
    m_sessionCommitted = true;
}

void ProgramLifetime::systemShuttingDown()
{
    if (end(kSessionEnd, true))
        sayGoodbyeWithin(m_farewellLimitMs);
}

void ProgramLifetime::terminated()
{
    const QString event = !m_expected.isEmpty() ? m_expected : kSessionEnd;
    if (end(event, !m_sessionCommitted))
        QCoreApplication::quit();
}

void ProgramLifetime::endAfterSystemRequest(const QString &journalEvent)
{
    m_expected.clear();
    end(journalEvent, false);
    QCoreApplication::exit(1);
}

void ProgramLifetime::announceStopping()
{
    emit stopping();
}

void ProgramLifetime::sayGoodbyeWithin(int limitMs)
{
    if (!m_ctx.store.get().speech.farewell)
        return;
    // The callback may come after the wait: it owns what it touches.
    QEventLoop wait;
    auto finished = std::make_shared<bool>(false);
    m_speaker.playParting(Parting::Farewell, [finished, loop = QPointer<QEventLoop>(&wait)] {
        *finished = true;
        if (loop)
            loop->quit();
    });
    if (!*finished) {
        QTimer::singleShot(limitMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    m_ctx.platform.sound->stopAll();
}

bool ProgramLifetime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() &&
        m_sessionCommitted && !m_ending)
        m_sessionEnding = true;
    return QObject::eventFilter(watched, event);
}

} // namespace vremix::clock
