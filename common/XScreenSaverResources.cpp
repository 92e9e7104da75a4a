/*
 * Splits the settings text into chunks so that text() rebuilds the input byte for byte. Each
 * comment or blank line is a chunk of its own, and each resource line is a chunk together with its
 * continuation lines. Lookups go through find, which picks the last chunk of a name. put either
 * replaces that chunk's lines or appends a new chunk. The programs list is parsed from the raw
 * value by splitting at each \n escape. appendProgram and enableProgram first try a small edit of
 * the existing lines, re-parse with programs(), and rewrite the whole resource through setPrograms
 * when the parse differs.
 */
#include "common/XScreenSaverResources.h"

namespace vremix {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are removed, not other whitespace such as '\r'; an all-blank view gives an
// empty array.
QByteArray trimBlanks(QByteArrayView v)
{
    qsizetype from = 0;
    qsizetype to = v.size();
    while (from < to && isBlank(v[from]))
        ++from;
    while (to > from && isBlank(v[to - 1]))
        --to;
    return v.sliced(from, to - from).toByteArray();
}

// A line whose last backslash is not itself escaped goes on.
bool continues(QByteArrayView line)
{
    // Counts the run of backslashes at the end. One backslash continues; two are an escaped
    // backslash and do not; three continue again.
    qsizetype n = 0;
    while (n < line.size() && line[line.size() - 1 - n] == '\\')
        ++n;
    return n % 2 == 1;
}

bool isComment(QByteArrayView line)
{
    const QByteArray t = trimBlanks(line);
    return t.isEmpty() || t.startsWith('#') || t.startsWith('!');
}

// \n becomes a newline and three octal digits become one byte (\012 gives byte 10). Any other
// escaped byte stands for itself, so a doubled backslash gives one. A lone backslash at the very
// end is kept.
QByteArray unescapeBytes(QByteArrayView raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const char n = raw[++i];
        if (n == 'n') {
            out += '\n';
        } else if (n >= '0' && n <= '7' && i + 2 < raw.size() && raw[i + 1] >= '0' &&
                   raw[i + 1] <= '7' && raw[i + 2] >= '0' && raw[i + 2] <= '7') {
            out += char(((n - '0') << 6) | ((raw[i + 1] - '0') << 3) | (raw[i + 2] - '0'));
            i += 2;
        } else {
            out += n;
        }
    }
    return out;
}

} // namespace

XScreenSaverResources::XScreenSaverResources(const QByteArray &text)
{
    // After a trailing newline, split leaves an empty last piece; it is dropped, and
    // m_endsWithNewline lets text() put the newline back. Empty text splits into one empty piece,
    // which is cleared so there are no chunks.
    QList<QByteArray> lines = text.split('\n');
    if (text.isEmpty())
        lines.clear();
    else if (text.endsWith('\n'))
        lines.removeLast();
    else
        m_endsWithNewline = false;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        Chunk chunk;
        chunk.lines.append(lines[i]);
        // Comment and blank lines are never continued, even when they end in a backslash.
        if (!isComment(lines[i])) {
            const qsizetype colon = lines[i].indexOf(':');
            // A name is the text before the first colon, and only when it has no inner blanks.
            // Otherwise the chunk stays unnamed and is copied through untouched, so "foo bar: x"
            // is never found.
            const QByteArray name = colon < 0 ? QByteArray() : trimBlanks(lines[i].left(colon));
            if (!name.isEmpty() && !name.contains(' ') && !name.contains('\t'))
                chunk.name = name;
            // Continuation lines join this chunk; a trailing backslash on the file's last line has
            // nothing to take.
            while (continues(chunk.lines.last()) && i + 1 < lines.size())
                chunk.lines.append(lines[++i]);
        }
        m_chunks.append(std::move(chunk));
    }
}

// Joining with '\n' restores the newlines that split removed. The final newline is added only when
// the input had one or put added a resource.
QByteArray XScreenSaverResources::text() const
{
    QList<QByteArray> lines;
    for (const Chunk &c : m_chunks)
        lines += c.lines;
    QByteArray out = lines.join('\n');
    if (m_endsWithNewline && !lines.isEmpty())
        out += '\n';
    return out;
}

int XScreenSaverResources::find(QByteArrayView name) const
{
    // xscreensaver reads the file top to bottom: the last setting wins.
    for (qsizetype i = m_chunks.size() - 1; i >= 0; --i) {
        if (m_chunks[i].name == name)
            return int(i);
    }
    return -1;
}

// Only the last chunk of the name is replaced; earlier duplicates stay as they were, and
// xscreensaver ignores them anyway.
void XScreenSaverResources::put(QByteArrayView name, QList<QByteArray> lines)
{
    const int i = find(name);
    if (i >= 0) {
        m_chunks[i].lines = std::move(lines);
        return;
    }
    // A last line that goes on would take the new resource into its value.
    if (!m_chunks.isEmpty() && continues(m_chunks.last().lines.last()))
        m_chunks.last().lines.append(QByteArray());
    m_chunks.append({name.toByteArray(), std::move(lines)});
    // The file ends with a newline after a new resource, even if it had none before.
    m_endsWithNewline = true;
}

std::optional<QByteArray> XScreenSaverResources::rawValue(QByteArrayView name) const
{
    const int i = find(name);
    if (i < 0)
        return std::nullopt;
    QByteArray joined;
    // Each continuation backslash is dropped and the lines are joined with nothing between them,
    // so "a: 1\" followed by "2" reads as "12".
    for (const QByteArray &line : m_chunks[i].lines)
        joined += continues(line) ? line.chopped(1) : line;
    // Takes everything after the first colon; a named chunk always has one, since its name was cut
    // there.
    return trimBlanks(QByteArrayView(joined).sliced(joined.indexOf(':') + 1));
}

void XScreenSaverResources::setRawValue(QByteArrayView name, const QByteArray &value)
{
    QByteArray oneLine = value;
    // Newlines become the two-byte escape, so the value stays on one line.
    oneLine.replace('\n', "\\n");
    // A trailing lone backslash would swallow the next line.
    if (continues(oneLine))
        oneLine += '\\';
    put(name, {name.toByteArray() + ":\t" + oneLine});
}

QString XScreenSaverResources::unescape(QByteArrayView raw)
{
    return QString::fromUtf8(unescapeBytes(raw));
}

// Backslashes are doubled and a newline becomes \n. Control bytes other than tab become three
// octal digits (byte 1 gives \001), which unescapeBytes reads back. UTF-8 bytes above 0x7F pass as
// they are.
QByteArray XScreenSaverResources::escape(const QString &value)
{
    QByteArray out;
    for (char c : value.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (uchar(c) < 0x20 && c != '\t')
            out += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out;
}

QList<XScreenSaverResources::Program> XScreenSaverResources::programs() const
{
    const std::optional<QByteArray> raw = rawValue("programs");
    if (!raw)
        return {};
    // Other escapes stay as written in the pieces. An escaped backslash is copied as a pair, so an
    // n after it does not split.
    QList<QByteArray> pieces{QByteArray()};
    for (qsizetype i = 0; i < raw->size(); ++i) {
        const char c = raw->at(i);
        if (c == '\\' && i + 1 < raw->size()) {
            if (raw->at(i + 1) == 'n') {
                pieces.append(QByteArray());
            } else {
                pieces.last() += c;
                pieces.last() += raw->at(i + 1);
            }
            ++i;
        } else {
            pieces.last() += c;
        }
    }
    QList<Program> out;
    for (const QByteArray &piece : pieces) {
        Program p;
        p.entry = trimBlanks(piece);
        // Empty pieces, such as the one after the last separator, are skipped.
        if (p.entry.isEmpty())
            continue;
        QByteArray rest = p.entry;
        // The entry keeps its '-', and only rest loses it.
        if (rest.startsWith('-')) {
            p.enabled = false;
            rest = trimBlanks(QByteArrayView(rest).sliced(1));
        }
        // A visual class ("GL:", "PseudoColor:") comes before the name.
        qsizetype end = 0;
        while (end < rest.size() && !isBlank(rest[end]))
            ++end;
        const QByteArrayView first = QByteArrayView(rest).first(end);
        // For example, 'GL:  "Name" cmd -x' becomes 'cmd -x' once the quoted name after the visual
        // is dropped. A quoted name with no closing quote stays part of the command.
        if (first.endsWith(':') && !first.contains('"') && !first.contains('\''))
            rest = trimBlanks(QByteArrayView(rest).sliced(end));
        if (rest.startsWith('"')) {
            const qsizetype close = rest.indexOf('"', 1);
            if (close > 0)
                rest = trimBlanks(QByteArrayView(rest).sliced(close + 1));
        }
        p.command = rest;
        out.append(std::move(p));
    }
    return out;
}

void XScreenSaverResources::setPrograms(const QList<QByteArray> &entries)
{
    // This is the layout programs() splits: a header that continues, then one line per entry
    // ending in the \n separator and a continuation. Entries are written as given, except that
    // newlines become \n.
    QList<QByteArray> lines{QByteArrayLiteral("programs:\t\\")};
    for (const QByteArray &entry : entries) {
        QByteArray oneLine = entry;
        oneLine.replace('\n', "\\n");
        lines.append("\t\t" + oneLine + "\t\\n\\");
    }
    // The blank line ends the continued value.
    lines.append(QByteArray());
    if (entries.isEmpty())
        lines = {QByteArrayLiteral("programs:")};
    put("programs", std::move(lines));
}

namespace {

// Whether a text ends in the list's separator: a backslash, not itself
// escaped, and an "n".
bool endsWithSeparator(QByteArrayView t)
{
    // "x\n" passes, because "x\" continues. "x\\n" does not, because its backslash is escaped and
    // the n is an ordinary byte.
    return t.endsWith("\\n") && continues(t.chopped(1));
}

// An entry line of the list without its separator and continuation.
QByteArray entryOfLine(QByteArrayView line)
{
    // "\t\tfoo -x\t\n\" loses its continuation backslash and then its separator, giving "foo -x".
    QByteArray t = trimBlanks(continues(line) ? line.chopped(1) : line);
    if (endsWithSeparator(t))
        t = trimBlanks(QByteArrayView(t).chopped(2));
    return t;
}

} // namespace

// The entries as the current lines parse, compared against the intended list to check a small
// edit.
QList<QByteArray> XScreenSaverResources::entriesNow() const
{
    QList<QByteArray> out;
    for (const Program &p : programs())
        out.append(p.entry);
    return out;
}

void XScreenSaverResources::appendProgram(const QByteArray &entry)
{
    QList<QByteArray> entries = entriesNow();
    entries.append(trimBlanks(entry));
    const int i = find("programs");
    QList<QByteArray> *lines = i < 0 ? nullptr : &m_chunks[i].lines;
    // The short path is taken only for xscreensaver's own layout: a blank last line, preceded by
    // an entry line that ends in the separator and a continuation.
    if (lines && lines->size() >= 2 && trimBlanks(lines->last()).isEmpty()) {
        const QByteArray &before = lines->at(lines->size() - 2);
        if (continues(before) && endsWithSeparator(trimBlanks(before.chopped(1)))) {
            QByteArray oneLine = entry;
            oneLine.replace('\n', "\\n");
            // The new line goes before the blank line that ends the value.
            lines->insert(lines->size() - 1, "\t\t\t\t" + oneLine + "\t\\n\\");
            // The re-parse must give exactly the old entries plus the trimmed new one. Otherwise
            // the inserted line is removed and the whole list is rewritten.
            if (entriesNow() == entries)
                return;
            lines->removeAt(lines->size() - 2);
        }
    }
    setPrograms(entries);
}

void XScreenSaverResources::enableProgram(qsizetype index)
{
    const QList<Program> list = programs();
    // A lone "-" has no saver to switch on.
    if (index < 0 || index >= list.size() || list[index].enabled || list[index].entry.size() < 2)
        return;
    // The line of that entry, when every entry of the same text has a line
    // of its own: the n-th such entry is on the n-th such line.
    const QByteArray &entry = list[index].entry;
    // same counts the entries with this exact text, and nth counts those before index. The same
    // disabled entry at 1 and 4, with index 4, gives same 2 and nth 1.
    qsizetype same = 0;
    qsizetype nth = 0;
    for (qsizetype j = 0; j < list.size(); ++j) {
        if (list[j].entry == entry) {
            nth += j < index ? 1 : 0;
            ++same;
        }
    }
    // programs() was non-empty, so the resource exists and find is not -1.
    QList<QByteArray> &lines = m_chunks[find("programs")].lines;
    QList<qsizetype> own;
    // The first line holds the resource name and is not searched.
    for (qsizetype l = 1; l < lines.size(); ++l) {
        if (entryOfLine(lines[l]) == entry)
            own.append(l);
    }
    QList<QByteArray> entries;
    for (const Program &p : list)
        entries.append(p.entry);
    entries[index] = trimBlanks(QByteArrayView(entries[index]).sliced(1));
    // Only when each such entry has a line of its own is the nth matching line taken as this
    // entry's.
    if (own.size() == same) {
        const QList<QByteArray> kept = lines;
        QByteArray &line = lines[own[nth]];
        // The line's trimmed entry begins with '-', so its first '-' is the marker. A space keeps
        // every other byte in place.
        line[line.indexOf('-')] = ' ';
        // Odd layouts (an entry over several lines) are written anew instead.
        if (entriesNow() == entries)
            return;
        // Restores the lines before the full rewrite.
        lines = kept;
    }
    setPrograms(entries);
}

QString XScreenSaverResources::Program::program() const
{
    return firstWord(unescapeBytes(command));
}

// Leading blanks are skipped, then reading stops at an unquoted blank, newline, ';', '&' or '|'.
// Single quotes are literal; inside double quotes a backslash escapes only $ ` " and a backslash.
// For example, 'my prog' -x gives "my prog".
QString XScreenSaverResources::firstWord(QByteArrayView command)
{
    QByteArray word;
    qsizetype i = 0;
    while (i < command.size() && (isBlank(command[i]) || command[i] == '\n'))
        ++i;
    for (; i < command.size(); ++i) {
        const char c = command[i];
        if (isBlank(c) || c == '\n' || c == ';' || c == '&' || c == '|')
            break;
        if (c == '\'') {
            while (++i < command.size() && command[i] != '\'')
                word += command[i];
        } else if (c == '"') {
            while (++i < command.size() && command[i] != '"') {
                if (command[i] == '\\' && i + 1 < command.size() &&
                    QByteArrayView("$`\"\\").contains(command[i + 1]))
                    ++i;
                word += command[i];
            }
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else {
            word += c;
        }
    }
    return QString::fromUtf8(word);
}

QByteArray XScreenSaverResources::shellQuote(const QString &word)
{
    const QByteArray bytes = word.toUtf8();
    // In xscreensaver's list a leading '-' switches a saver off and a
    // trailing ':' names a visual: such words are quoted too.
    bool plain = !bytes.isEmpty() && !bytes.startsWith('-');
    // A word is plain only when it is non-empty, does not start with '-', and every byte is from
    // the listed set. ':' is not in that set, so a trailing colon forces quoting.
    for (char c : bytes) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || QByteArrayView("_./+-,@%=").contains(c);
        plain = plain && ok;
    }
    if (plain)
        return bytes;
    QByteArray quoted = bytes;
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

} // namespace vremix
