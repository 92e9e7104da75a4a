/*
 * Turns a clock time or a time of day into the ordered list of sound file names the player speaks,
 * with the Russian word forms that follow each number. Only names are built here; nothing is
 * played.
 */
#include "clock/core/logic/Speech.h"

namespace vremix::clock {
namespace {

// A number piece is named by its value, so 14 gives "14.wav".
QString wav(int n)
{
    return QString::number(n) + QStringLiteral(".wav");
}

} // namespace

QStringList timePieces(int hour, int minute, bool signalBefore)
{
    QStringList out;
    if (signalBefore)
        out << QStringLiteral("do.wav");
    out << wav(hour);
    // The hour word takes one form after 1 and 21, a second after 2–4, 22 and 23, and a third for
    // every other hour, hour 0 included.
    if (hour == 1 || hour == 21)
        out << QStringLiteral("chas.wav");
    else if ((hour >= 2 && hour <= 4) || hour == 22 || hour == 23)
        out << QStringLiteral("chasa.wav");
    else
        out << QStringLiteral("chasov.wav");
    if (minute == 0) {
        out << QStringLiteral("rovno.wav");
        return out;
    }
    // Minutes below 20 stay one piece. From 20 up they split, so 32 gives tens 30 and units 2,
    // while 15 gives tens 0 and units 15.
    const int tens = minute >= 20 ? minute / 10 * 10 : 0;
    const int units = minute - tens;
    if (tens > 0)
        out << wav(tens);
    // One and two have their own pieces, and from 3 up (teens included) the number piece is used.
    // Zero units add nothing, so minute 20 gives "20.wav" then "minut.wav", and 32 gives "30.wav",
    // "2m.wav", "minuti.wav".
    if (units == 1)
        out << QStringLiteral("1m.wav");
    else if (units == 2)
        out << QStringLiteral("2m.wav");
    else if (units >= 3)
        out << wav(units);
    if (units == 1)
        out << QStringLiteral("minuta.wav");
    else if (units >= 2 && units <= 4)
        out << QStringLiteral("minuti.wav");
    else
        out << QStringLiteral("minut.wav");
    return out;
}

std::optional<QString> partingPiece(Parting kind, int hour)
{
    // Hour 0 belongs to the night, like 23 and 1 to 4: a clock started or
    // closed just after midnight greets and says goodbye as at 23:59.
    switch (kind) {
    case Parting::Greeting:
        // The bands differ between the two kinds: hour 16 falls in the third greeting band but in
        // the last farewell band. An hour outside 0–23 matches no band and gives nullopt.
        if (hour == 23 || (hour >= 0 && hour <= 4))
            return QStringLiteral("gn.wav");
        if (hour >= 5 && hour <= 9)
            return QStringLiteral("gm.wav");
        if (hour >= 10 && hour <= 16)
            return QStringLiteral("gd.wav");
        if (hour >= 17 && hour <= 22)
            return QStringLiteral("ge.wav");
        break;
    case Parting::Farewell:
        if (hour == 23 || (hour >= 0 && hour <= 4))
            return QStringLiteral("sd.wav");
        if (hour >= 5 && hour <= 15)
            return QStringLiteral("gb.wav");
        if (hour >= 16 && hour <= 22)
            return QStringLiteral("se.wav");
        break;
    case Parting::RestartFarewell:
        return QStringLiteral("rb.wav");
    }
    return std::nullopt;
}

} // namespace vremix::clock
