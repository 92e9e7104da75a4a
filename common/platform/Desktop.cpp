/*
 * Builds a note's window title from its number, and its channel name as that title, a space and
 * the user name.
 */
#include "common/platform/Desktop.h"

namespace vremix {

QString noteWindowTitle(int note)
{
    return QStringLiteral("Записка - ") + QString::number(note);
}

QString noteChannelName(int note, const QString &userName)
{
    return noteWindowTitle(note) + u' ' + userName;
}

} // namespace vremix
