/*
 * Sends the speech pieces to the platform's sound player. The speech settings are read from the
 * store at each call, so a change applies to the next phrase.
 */
#include "clock/core/logic/TimeSpeaker.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/platform/Sound.h"

namespace vremix::clock {

TimeSpeaker::TimeSpeaker(const ClockContext &ctx) : m_ctx(ctx) {}

void TimeSpeaker::speak(int hour, int minute)
{
    m_ctx.platform.sound->play(timePieces(hour, minute, m_ctx.store.get().speech.signalBefore));
}

void TimeSpeaker::speakNow()
{
    const QTime t = m_ctx.now().time();
    speak(t.hour(), t.minute());
}

void TimeSpeaker::chime()
{
    m_ctx.platform.sound->play({chimePiece()});
}

void TimeSpeaker::playParting(Parting kind, std::function<void()> done)
{
    const std::optional<QString> piece = partingPiece(kind, m_ctx.now().time().hour());
    // With a piece, `done` goes to the player to run after playback. Without one it runs at once,
    // and an empty `done` is skipped.
    if (piece)
        m_ctx.platform.sound->play({*piece}, std::move(done));
    else if (done)
        done();
}

void TimeSpeaker::greet()
{
    if (m_ctx.store.get().speech.greet)
        playParting(Parting::Greeting);
}

} // namespace vremix::clock
