/*
 * Gives the path of the user's key file: Qt's writable generic config folder plus
 * Vremix/protection.key.
 */
#include "common/platform/DataProtection.h"

#include <QStandardPaths>

namespace vremix {

QString defaultProtectionKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vremix/protection.key");
}

} // namespace vremix
