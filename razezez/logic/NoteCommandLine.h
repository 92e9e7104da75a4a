#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::razezez {

// What the note makes of its command line: the note number, or the line its
// error window shows instead.
struct NoteCommandLine
{
    std::optional<int> number;
    QString error; // empty when there is a number

    // `arguments` as QCoreApplication::arguments() gives them, the program
    // first. The first argument after it is the note number, a decimal integer
    // with an optional sign; later arguments are ignored. An empty first
    // argument counts as none.
    static NoteCommandLine parse(const QStringList &arguments);

    static QString missingNumberText();
};

} // namespace vremix::razezez
