#pragma once

#include "common/DateTime.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vremix {

// An INI file in code page 1251 with the behaviour of the Windows profile-string
// functions: case-insensitive section and key names, the first occurrence wins,
// a missing file, section or key reads as the default, order of sections and keys
// is kept, a new key goes to the end of its section and a new section to the end
// of the file, CR LF line ends. The whole file is read by the constructor; writes
// change memory only and save() writes the file once, atomically.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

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
    // file cannot be written; the old content then stays.
    bool save();

    // The whole text as save() would write it (code page 1251 is applied later).
    QString toText() const;

    // Values longer than this are cut on reading, like the 2048-character buffer
    // of the original profile-string calls.
    static constexpr int kMaxValueLength = 2047;

private:
    struct Line
    {
        QString text;   // the line as it stands in the file
        QString key;    // key name for key=value lines, empty otherwise
        qsizetype eq = -1;
    };
    struct Section
    {
        QString name;             // empty for the lines before the first section
        QString header;           // "[name]" as written
        std::vector<Line> lines;
        QHash<QString, int> keyIndex; // folded key -> first line
    };

    static QString fold(QStringView s) { return s.toString().toCaseFolded(); }
    void parse(const QString &text);
    static void indexKeys(Section &section);
    void reindex();
    const Section *findSection(QStringView name) const;
    Section *findSection(QStringView name);
    const Line *findLine(QStringView section, QStringView key) const;

    QString m_path;
    std::vector<Section> m_sections; // m_sections[0] holds lines before any header
    QHash<QString, int> m_sectionIndex;
    bool m_modified = false;
};

} // namespace vremix
