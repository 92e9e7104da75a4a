#include "common/FileRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vremix {

FileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    FileRead result;
    // O_NONBLOCK so that opening a FIFO returns at once instead of waiting for
    // a writer; the type is then checked on the open descriptor, so a file
    // swapped between a check and the open cannot slip through.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? FileRead::Status::Missing
                                                              : FileRead::Status::Unreadable;
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result.status = FileRead::Status::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::NotRegular;
    } else if (st.st_size > maxBytes) {
        result.status = FileRead::Status::TooLarge;
    } else {
        // The size is only a hint: the file may grow while it is read.
        QByteArray bytes;
        bytes.reserve(qsizetype(st.st_size) + 1);
        char chunk[65536];
        result.status = FileRead::Status::Ok;
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result.status = FileRead::Status::Unreadable;
                break;
            }
            if (got == 0)
                break;
            if (bytes.size() + got > maxBytes) {
                result.status = FileRead::Status::TooLarge;
                break;
            }
            bytes.append(chunk, qsizetype(got));
        }
        if (result.status == FileRead::Status::Ok)
            result.bytes = std::move(bytes);
    }
    ::close(fd);
    return result;
}

} // namespace vremix
