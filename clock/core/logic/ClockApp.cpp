/*
 * Supplies the fixed title string that the program's windows and boxes show.
 */
#include "clock/core/logic/ClockApp.h"

namespace vremix::clock {

QString applicationTitle()
{
    return QStringLiteral("Часы toolbox от --= Ortiva =--");
}

} // namespace vremix::clock
