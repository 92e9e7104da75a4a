#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace vremix::razezez {

// Reads the commands a note gets through its channel: one a line, ended by
// "\n". The clock sends "quit\n"; any other line is ignored. Whoever may
// connect can send anything, so a line longer than kMaxLine bytes is dropped
// as it comes instead of being collected.
class NoteCommandReader
{
public:
    enum class Command
    {
        Quit,
    };

    static constexpr qsizetype kMaxLine = 64;

    // The commands that the bytes complete, in their order.
    QList<Command> feed(QByteArrayView bytes);

private:
    QByteArray m_line;
    bool m_overlong = false;
};

} // namespace vremix::razezez
