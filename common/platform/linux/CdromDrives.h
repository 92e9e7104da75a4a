#pragma once

#include "common/platform/PowerService.h"

#include <QByteArray>

namespace vremix {

// Optical drives from /proc/sys/dev/cdrom/info; a disc is present when the
// drive reports CDS_DISC_OK.
class CdromDrives : public DiscDrives
{
public:
    QStringList drives() override;
    bool hasDisc(const QString &drive) override;
    QString setTray(const QString &drive, bool open) override;

    // "/dev/srN" names from the text of /proc/sys/dev/cdrom/info.
    static QStringList parseInfo(const QByteArray &info);
};

} // namespace vremix
