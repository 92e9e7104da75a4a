#pragma once

#include "common/DateTime.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vremix {

// An INI file in code page 1251 with the behaviour of the Windows profile-string
// functions: case-insensitive section and key names, the first occurrence wins,
// a missing file, section or key reads as the default, order of sections and keys
// is kept, a new key goes to the end of its section and a new section to the end
// of the file, CR LF line ends. The whole file is read by the constructor; writes
// change memory only and save() writes the file once, atomically.
//
// Only a regular file of at most kMaxFileSize bytes is read. Anything else (a
// FIFO, a device, a folder, a file too large or unreadable) reads as empty and
// is never overwritten; readProblem() then says why, in Russian, so the caller
// can tell the user and go on with defaults. A missing file is no problem.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

    // Why the file was not read; nullopt when it was read or does not exist.
    const std::optional<QString> &readProblem() const { return m_readProblem; }

    // Settings files are a few KiB and the journal grows by a few dozen bytes
    // an event, so 16 MiB is centuries of use. A file that size still loads in
    // about a second; a larger one is no file this program wrote.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    QString readString(QStringView section, QStringView key, const QString &def) const;
    int readInteger(QStringView section, QStringView key, int def) const;
    bool readBool(QStringView section, QStringView key, bool def) const;
    // Unparsable or empty texts read as the default.
    TDateTime readDate(QStringView section, QStringView key, TDateTime def,
                       const FormatSettings &fs) const;
    TDateTime readTime(QStringView section, QStringView key, TDateTime def,
                       const FormatSettings &fs) const;

    void writeString(QStringView section, QStringView key, const QString &value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);
    void writeDate(QStringView section, QStringView key, TDateTime value, const FormatSettings &fs);
    void writeTime(QStringView section, QStringView key, TDateTime value, const FormatSettings &fs);

    bool sectionExists(QStringView section) const;
    bool valueExists(QStringView section, QStringView key) const;
    void eraseSection(QStringView section);
    void deleteKey(QStringView section, QStringView key);
    QStringList sections() const;
    QStringList keys(QStringView section) const;

    bool isModified() const { return m_modified; }
    // Writes the file through a temporary file and a rename, so a crash never
    // leaves it half written. Does nothing when nothing changed. False when the
    // file cannot be written or was refused on reading; the old content then
    // stays; so it does when the text would be larger than kMaxFileSize,
    // which no reader would load. After a save, stale leftovers of
    // interrupted saves are removed.
    bool save();

    // Removes what interrupted saves of `path` left beside it, and returns how
    // many files that was. QSaveFile (Qt 6.4, Linux) writes an unnamed O_TMPFILE
    // and links it as "<file name>.XXXXXX", six random ASCII letters, only for
    // the rename at the end of commit(); where O_TMPFILE is not available the
    // named file exists for the whole save. A kill in between leaves it behind.
    // Only regular files of that exact pattern last modified at least
    // kLeftoverAgeSeconds before `now` are removed: a save in progress writes its file
    // within moments, so it is never that old, and should a stalled save lose
    // its file all the same, its rename fails and the old file stays whole.
    // A suffix that reads as a word ("backup", "BACKUP", "Backup") is left
    // alone, as a user may have named a copy so; a real leftover looks like
    // that in 3 of 64 cases and then merely stays.
    static int removeSaveLeftovers(const QString &path, const QDateTime &now);
    static constexpr qint64 kLeftoverAgeSeconds = 10 * 60;

    // The whole text as save() would write it (code page 1251 is applied later).
    QString toText() const;

    // Values longer than this are cut on reading, like the 2048-character buffer
    // of the original profile-string calls.
    static constexpr int kMaxValueLength = 2047;

private:
    struct Line
    {
        QString text; // the line as it stands in the file
        QString key;  // key name for key=value lines, empty otherwise
        qsizetype eq = -1;
    };
    struct Section
    {
        QString name;   // empty for the lines before the first section
        QString header; // "[name]" as written
        // Up to the last line that is not blank. The blank lines after it are
        // kept apart, so a new key goes in front of them without moving any.
        std::vector<Line> lines;
        std::vector<QString> blankTail;
        QHash<QString, qsizetype> keyIndex; // folded key -> first line
    };

    static QString fold(QStringView s) { return s.toString().toCaseFolded(); }
    static bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }
    void parse(const QString &text);
    static void indexKeys(Section &section);
    static void addLine(Section &section, Line line);
    void indexSections();
    const Section *findSection(QStringView name) const;
    Section *findSection(QStringView name);
    const Line *findLine(QStringView section, QStringView key) const;

    QString m_path;
    std::vector<Section> m_sections; // m_sections[0] holds lines before any header
    QHash<QString, qsizetype> m_sectionIndex;
    std::optional<QString> m_readProblem;
    bool m_modified = false;
};

} // namespace vremix
