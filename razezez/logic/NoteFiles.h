#pragma once

#include "common/Profile.h"
#include "razezez/logic/NotePlacement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::razezez {

// The files of one note of one user: its section (named by the number) of
// "<user> razezez.ini", which all the user's notes share, and its text in
// "<user> razezez<N>.txt", both in the profile's data folder.
class NoteFiles
{
public:
    NoteFiles(const Profile &profile, int number);

    int number() const { return m_number; }
    QString section() const { return QString::number(m_number); }
    QString settingsPath() const { return m_settingsPath; }
    QString textPath() const { return m_textPath; }

    // A memo of many megabytes is no note; a text file that size was not
    // written by one, and is left alone.
    static constexpr qint64 kMaxTextSize = 16 * 1024 * 1024;

    struct Loaded
    {
        NotePlacement placement;
        // nullopt when there is no text file yet (the first use of the
        // number) or it was refused.
        std::optional<QString> text;
        // What the user should hear about, in Russian: a settings file or
        // text file that was refused and will not be overwritten. A missing
        // file is no problem.
        QStringList problems;
    };
    // Reads the note's placement (missing values take the defaults, odd ones
    // are bounded) and its text.
    Loaded load();

    // Writes the placement into the note's section and the text into its
    // file, each through a temporary file and a rename. The settings file is
    // read again under a lock first, so notes saving at once keep each
    // other's sections. A file refused by load() is left as it is. Returns
    // what could not be written, in Russian; a refusal load() already
    // reported is not repeated.
    QStringList save(const NotePlacement &placement, const QString &text, const QDateTime &now);

private:
    int m_number;
    QString m_settingsPath;
    QString m_textPath;
    std::optional<QString> m_settingsRefusal; // as load() found it
    bool m_textRefused = false;
};

} // namespace vremix::razezez
