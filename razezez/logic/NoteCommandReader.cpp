/*
 * Splits incoming channel bytes into lines and reports each complete line that reads exactly
 * "quit"; partial lines carry over between calls.
 */
#include "razezez/logic/NoteCommandReader.h"

namespace vremix::razezez {

QList<NoteCommandReader::Command> NoteCommandReader::feed(QByteArrayView bytes)
{
    QList<Command> commands;
    for (char c : bytes) {
        if (c == '\n') {
            if (!m_overlong && m_line == "quit")
                commands.append(Command::Quit);
            m_line.clear();
            m_overlong = false;
        } else if (m_overlong || m_line.size() >= kMaxLine) {
            // Once a line reaches kMaxLine bytes the flag stays set until the next newline, so the
            // rest of that line is thrown away and can never match: 64 bytes are kept, the 65th
            // marks the line.
            m_overlong = true;
            m_line.clear();
        } else {
            m_line.append(c);
        }
    }
    return commands;
}

} // namespace vremix::razezez
