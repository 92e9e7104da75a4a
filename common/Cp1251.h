#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vremix {

// Every file the programs keep is in Windows code page 1251; this is the only
// place where text crosses that boundary.
QString fromCp1251(QByteArrayView bytes);
// Characters the code page cannot hold become '?', as the Windows conversion does.
QByteArray toCp1251(QStringView text);

} // namespace vremix
