#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::clock {

// The sound pieces that speak hour:minute in Russian, with the declined words.
QStringList timePieces(int hour, int minute, bool signalBefore);

enum class Parting
{
    Greeting = 1,
    Farewell = 2,
    RestartFarewell = 3
};

// The greeting or farewell piece for the hour, if that hour has one.
std::optional<QString> partingPiece(Parting kind, int hour);

inline QString chimePiece()
{
    return QStringLiteral("DING.WAV");
}
inline QString alarmPiece()
{
    return QStringLiteral("bud.WAV");
}
// The signal of new mail.
inline QString mailPiece()
{
    return QStringLiteral("mail.WAV");
}

} // namespace vremix::clock
