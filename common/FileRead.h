#pragma once

#include <QByteArray>
#include <QString>

namespace vremix {

// A whole file read with a bound. Only regular files are read: a FIFO would
// block the reader until someone writes to it, and a device such as /dev/zero
// never ends.
struct FileRead
{
    enum class Status
    {
        Ok,
        Missing,    // no such file (or a folder on the way is missing)
        NotRegular, // a folder, FIFO, socket or device (also through a link)
        TooLarge,   // more than the bound, now or while it was read
        Unreadable, // no permission or a read error
    };
    Status status = Status::Missing;
    QByteArray bytes; // empty unless Ok
};

FileRead readRegularFile(const QString &path, qint64 maxBytes);

} // namespace vremix
