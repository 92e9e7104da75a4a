/*
 * Reads an INI file through a size-bounded read of regular files only, decodes it from CP1251 and
 * keeps every line's original text, so a save reproduces untouched lines exactly. Lines before the
 * first header sit in an unnamed section at position 0, which the lookups and the section list
 * skip. Sections and keys are found through hashes from folded names to positions, where the first
 * of a repeated name wins. Any step that shifts those positions must rebuild the affected hash.
 * Writes edit or append line text and mark the file modified. save writes CRLF-ended CP1251 text
 * atomically, then deletes stale leftovers beside the target.
 */
#include "common/IniFile.h"

#include "common/Cp1251.h"
#include "common/NumberText.h"

#include "common/FileRead.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace vremix {

namespace {

// Missing is not refused and Ok never reaches here, so the default case covers Unreadable. The
// size limit is shown in whole megabytes, using integer division.
QString refusal(const QString &path, FileRead::Status status)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (status) {
    case FileRead::Status::NotRegular:
        return QStringLiteral("Файл «%1» не прочитан: это не обычный файл.").arg(name);
    case FileRead::Status::TooLarge:
        return QStringLiteral("Файл «%1» не прочитан: он больше %2 МБ.")
            .arg(name)
            .arg(IniFile::kMaxFileSize / (1024 * 1024));
    default:
        return QStringLiteral("Файл «%1» не прочитан: нет доступа или ошибка чтения.").arg(name);
    }
}

// Six ASCII letters that do not read as a word in one case or capitalised.
bool isRandomSuffix(QStringView s)
{
    // For example, "aBcDeF" has three capitals and passes. "abcdef" and "ABCDEF" fail, and so does
    // "Abcdef", because its one capital is the first letter.
    if (s.size() != 6)
        return false;
    int upper = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            ++upper;
        else if (u < u'a' || u > u'z')
            return false;
    }
    // Every character is a letter by now, so s[0] <= 'Z' means the single capital is the first
    // letter.
    const bool capitalised = upper == 1 && s[0].unicode() <= u'Z';
    return upper != 0 && upper != 6 && !capitalised;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    const FileRead read = readRegularFile(path, kMaxFileSize);
    // When a file is refused, read.bytes is empty, so the object starts empty and save refuses to
    // overwrite the file. A missing file also starts empty, but it can still be created.
    if (read.status != FileRead::Status::Ok && read.status != FileRead::Status::Missing)
        m_readProblem = refusal(path, read.status);
    parse(fromCp1251(read.bytes));
}

void IniFile::addLine(Section &s, Line line)
{
    // Blank lines wait in blankTail until a non-blank line follows. A section's lines therefore
    // always end with a non-blank line, and its trailing blanks stay after any appended key.
    if (isBlank(line.text)) {
        s.blankTail.push_back(std::move(line.text));
        return;
    }
    // The held blanks become plain lines with no key and eq of -1.
    for (QString &blank : s.blankTail)
        s.lines.push_back(Line{std::move(blank), {}, -1});
    s.blankTail.clear();
    s.lines.push_back(std::move(line));
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    // Position 0 is the unnamed preamble. It has no header and is never indexed.
    m_sections.push_back(Section{});
    // CR LF, a lone LF and a lone CR all end a line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    auto takeLine = [this](QStringView raw) {
        const QStringView t = raw.trimmed();
        // A line whose trimmed text starts with '[' opens a section even without ']'. In that case
        // the name is the rest of the line, so "[Main" names "Main".
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            Section s;
            s.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().toString();
            // The raw header is kept so toText writes it back unchanged.
            s.header = raw.toString();
            m_sections.push_back(std::move(s));
            return;
        }
        Line line;
        line.text = raw.toString();
        if (!t.startsWith(u';')) {
            const qsizetype eq = line.text.indexOf(u'=');
            // eq is found in the untrimmed text, and a key also needs a non-empty trimmed name. So
            // "  =x" stays a plain line.
            if (eq > 0) {
                const QString key = QStringView(line.text).left(eq).trimmed().toString();
                if (!key.isEmpty()) {
                    line.key = key;
                    line.eq = eq;
                }
            }
        }
        addLine(m_sections.back(), std::move(line));
    };
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        takeLine(QStringView(text).mid(start, i - start));
        // A CR followed by LF is skipped as one break. A break at the end of the text adds no
        // empty final line, because start then reaches n.
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Keys in the preamble are never indexed, so readers cannot see them.
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        indexKeys(m_sections[i]);
    indexSections();
}

void IniFile::indexKeys(Section &s)
{
    s.keyIndex.clear();
    s.keyIndex.reserve(qsizetype(s.lines.size()));
    // Walking backwards lets the first line of a repeated key win.
    for (qsizetype j = qsizetype(s.lines.size()) - 1; j >= 0; --j) {
        if (!s.lines[j].key.isEmpty())
            s.keyIndex.insert(fold(s.lines[j].key), j);
    }
}

void IniFile::indexSections()
{
    m_sectionIndex.clear();
    // Backwards, so the first section of a repeated name wins.
    for (qsizetype i = qsizetype(m_sections.size()) - 1; i >= 1; --i)
        m_sectionIndex.insert(fold(m_sections[i].name), i);
}

const IniFile::Section *IniFile::findSection(QStringView name) const
{
    const auto it = m_sectionIndex.constFind(fold(name.trimmed()));
    // The returned pointer is valid only until m_sections next changes size or order.
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

IniFile::Section *IniFile::findSection(QStringView name)
{
    const auto it = m_sectionIndex.constFind(fold(name.trimmed()));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

const IniFile::Line *IniFile::findLine(QStringView section, QStringView key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keyIndex.constFind(fold(key.trimmed()));
    return it == s->keyIndex.constEnd() ? nullptr : &s->lines[*it];
}

QString IniFile::readString(QStringView section, QStringView key, const QString &def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    // The value is everything after the first '=', trimmed and cut to kMaxValueLength characters.
    // Leading or trailing spaces written into a value are therefore lost on reading.
    return QStringView(line->text).mid(line->eq + 1).trimmed().left(kMaxValueLength).toString();
}

int IniFile::readInteger(QStringView section, QStringView key, int def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    // Text that tryStrToInt rejects gives def, the same result as a missing key.
    return tryStrToInt(QStringView(line->text).mid(line->eq + 1).trimmed()).value_or(def);
}

bool IniFile::readBool(QStringView section, QStringView key, bool def) const
{
    // Any non-zero number reads as true. Text that is not a number gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

TDateTime IniFile::readDate(QStringView section, QStringView key, TDateTime def,
                            const FormatSettings &fs) const
{
    const QString text = readString(section, key, QString());
    // A missing key, an empty value and text that parseDate rejects all give def.
    if (text.isEmpty())
        return def;
    return parseDate(text, fs).value_or(def);
}

TDateTime IniFile::readTime(QStringView section, QStringView key, TDateTime def,
                            const FormatSettings &fs) const
{
    const QString text = readString(section, key, QString());
    if (text.isEmpty())
        return def;
    return parseTime(text, fs).value_or(def);
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value)
{
    // A line break inside a value would split it into lines of its own.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString keyName = key.trimmed().toString();
    Section *s = findSection(section);
    if (!s) {
        Section ns;
        ns.name = section.trimmed().toString();
        ns.header = u'[' + ns.name + u']';
        m_sections.push_back(std::move(ns));
        s = &m_sections.back();
        // The new section goes last, so no earlier position moves and only its own entry is added
        // to the index.
        m_sectionIndex.insert(fold(s->name), qsizetype(m_sections.size()) - 1);
    }
    const QString k = fold(keyName);
    const auto it = s->keyIndex.constFind(k);
    if (it != s->keyIndex.constEnd()) {
        Line &line = s->lines[*it];
        // Rewriting uses the stored trimmed key and no spaces around '='. For example, "  Port =
        // 80" with 81 written becomes "Port=81". Writing a value that is already there changes
        // nothing and leaves the file unmodified.
        const QString newText = line.key + u'=' + clean;
        if (newText != line.text) {
            line.text = newText;
            // The new '=' sits right after the key.
            line.eq = line.key.size();
            m_modified = true;
        }
        return;
    }
    // New keys go after the last non-blank line of the section, which is the
    // end of its lines: only the new line is indexed, so N new keys cost O(N).
    s->lines.push_back(Line{keyName + u'=' + clean, keyName, keyName.size()});
    s->keyIndex.insert(k, qsizetype(s->lines.size()) - 1);
    m_modified = true;
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(QStringView section, QStringView key, TDateTime value,
                        const FormatSettings &fs)
{
    writeString(section, key, dateToStr(value, fs));
}

void IniFile::writeTime(QStringView section, QStringView key, TDateTime value,
                        const FormatSettings &fs)
{
    writeString(section, key, timeToStr(value, fs));
}

bool IniFile::sectionExists(QStringView section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    return findLine(section, key) != nullptr;
}

void IniFile::eraseSection(QStringView section)
{
    const auto it = m_sectionIndex.constFind(fold(section.trimmed()));
    if (it == m_sectionIndex.constEnd())
        return;
    // Only the first section with the name is removed. Later sections shift down one place, so the
    // whole section index is rebuilt, and a later duplicate then answers.
    m_sections.erase(m_sections.begin() + *it);
    indexSections();
    m_modified = true;
}

void IniFile::deleteKey(QStringView section, QStringView key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const auto it = s->keyIndex.constFind(fold(key.trimmed()));
    if (it == s->keyIndex.constEnd())
        return;
    // This erases the first line with the key. Every later line then shifts one place.
    s->lines.erase(s->lines.begin() + *it);
    // Blank lines left at the end join the tail, so new keys still go before them.
    while (!s->lines.empty() && isBlank(s->lines.back().text)) {
        // Inserting at the front keeps the blanks in their file order ahead of any blanks already
        // in the tail.
        s->blankTail.insert(s->blankTail.begin(), std::move(s->lines.back().text));
        s->lines.pop_back();
    }
    // A later line of the same key, if any, now answers.
    indexKeys(*s);
    m_modified = true;
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Names come in file order, including repeats, and without the unnamed preamble.
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        out << m_sections[i].name;
    return out;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList out;
    if (const Section *s = findSection(section)) {
        for (const Line &l : s->lines) {
            // Repeated keys are listed once for each line they appear on.
            if (!l.key.isEmpty())
                out << l.key;
        }
    }
    return out;
}

QString IniFile::toText() const
{
    QString out;
    const QLatin1StringView crlf("\r\n");
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section &s = m_sections[i];
        if (i > 0)
            out += s.header + crlf;
        for (const Line &l : s.lines)
            out += l.text + crlf;
        for (const QString &blank : s.blankTail)
            out += blank + crlf;
    }
    return out;
}

bool IniFile::save()
{
    // What was refused is not ours to replace.
    if (m_readProblem)
        return false;
    // An unmodified file counts as saved without writing, even when it does not exist on disk.
    if (!m_modified)
        return true;
    const QByteArray bytes = toCp1251(toText());
    // A file the reader refuses would never load again, nor be written over:
    // the old one stays instead.
    if (bytes.size() > kMaxFileSize)
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Nothing replaces the target unless both the write and the commit succeed. On failure,
    // m_modified stays set.
    if (f.write(bytes) != bytes.size() || !f.commit())
        return false;
    m_modified = false;
    // A failure to remove leftovers does not affect the result of the save.
    removeSaveLeftovers(m_path, QDateTime::currentDateTimeUtc());
    return true;
}

int IniFile::removeSaveLeftovers(const QString &path, const QDateTime &now)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    // A match is removed only if it was last modified at or before now minus kLeftoverAgeSeconds.
    // Younger files are kept.
    const QDateTime staleBefore = now.addSecs(-kLeftoverAgeSeconds);
    int removed = 0;
    // Hidden and System widen the listing to dot-files and broken links. Links are then skipped
    // below.
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // A match must be the target's file name, a dot and a six-letter suffix that passes
        // isRandomSuffix. For example, "app.ini.qWeRtY" matches for "app.ini".
        if (!name.startsWith(prefix) || !isRandomSuffix(QStringView(name).sliced(prefix.size())))
            continue;
        const QFileInfo info = it.fileInfo();
        // isFile follows links, so isSymLink is checked first to keep a link's target from being
        // removed.
        if (info.isSymLink() || !info.isFile() || info.lastModified() > staleBefore)
            continue;
        if (QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace vremix
