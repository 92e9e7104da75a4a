#include "common/IniFile.h"

#include "common/Cp1251.h"
#include "common/NumberText.h"

#include <QFile>
#include <QSaveFile>

namespace vremix {

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    QString text;
    if (f.open(QIODevice::ReadOnly))
        text = fromCp1251(f.readAll());
    parse(text);
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    m_sections.push_back(Section{});
    // CR LF, a lone LF and a lone CR all end a line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    auto addLine = [this](QStringView raw) {
        const QStringView t = raw.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            Section s;
            s.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().toString();
            s.header = raw.toString();
            m_sections.push_back(std::move(s));
            return;
        }
        Line line;
        line.text = raw.toString();
        if (!t.startsWith(u';')) {
            const qsizetype eq = line.text.indexOf(u'=');
            if (eq > 0) {
                const QString key = QStringView(line.text).left(eq).trimmed().toString();
                if (!key.isEmpty()) {
                    line.key = key;
                    line.eq = eq;
                }
            }
        }
        m_sections.back().lines.push_back(std::move(line));
    };
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        addLine(QStringView(text).mid(start, i - start));
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    reindex();
}

void IniFile::indexKeys(Section &s)
{
    s.keyIndex.clear();
    for (int j = int(s.lines.size()) - 1; j >= 0; --j) {
        // Walking backwards lets the first line of a repeated key win.
        if (!s.lines[j].key.isEmpty())
            s.keyIndex.insert(fold(s.lines[j].key), j);
    }
}

void IniFile::reindex()
{
    m_sectionIndex.clear();
    // Backwards, so the first section of a repeated name wins.
    for (int i = int(m_sections.size()) - 1; i >= 1; --i) {
        indexKeys(m_sections[i]);
        m_sectionIndex.insert(fold(m_sections[i].name), i);
    }
}

const IniFile::Section *IniFile::findSection(QStringView name) const
{
    const auto it = m_sectionIndex.constFind(fold(name.trimmed()));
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
    return QStringView(line->text).mid(line->eq + 1).trimmed().left(kMaxValueLength).toString();
}

int IniFile::readInteger(QStringView section, QStringView key, int def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    return tryStrToInt(QStringView(line->text).mid(line->eq + 1).trimmed()).value_or(def);
}

bool IniFile::readBool(QStringView section, QStringView key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

TDateTime IniFile::readDate(QStringView section, QStringView key, TDateTime def,
                            const FormatSettings &fs) const
{
    const QString text = readString(section, key, QString());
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
        m_sectionIndex.insert(fold(s->name), int(m_sections.size()) - 1);
    }
    const QString k = fold(keyName);
    const auto it = s->keyIndex.constFind(k);
    if (it != s->keyIndex.constEnd()) {
        Line &line = s->lines[*it];
        const QString newText = line.key + u'=' + clean;
        if (newText != line.text) {
            line.text = newText;
            line.eq = line.key.size();
            m_modified = true;
        }
        return;
    }
    // New keys go after the last non-blank line of the section.
    int pos = int(s->lines.size());
    while (pos > 0 && s->lines[pos - 1].text.trimmed().isEmpty())
        --pos;
    Line line{keyName + u'=' + clean, keyName, keyName.size()};
    s->lines.insert(s->lines.begin() + pos, std::move(line));
    indexKeys(*s);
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
    m_sections.erase(m_sections.begin() + *it);
    reindex();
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
    s->lines.erase(s->lines.begin() + *it);
    indexKeys(*s);
    m_modified = true;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        out << m_sections[i].name;
    return out;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList out;
    if (const Section *s = findSection(section)) {
        for (const Line &l : s->lines) {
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
    }
    return out;
}

bool IniFile::save()
{
    if (!m_modified)
        return true;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toCp1251(toText());
    if (f.write(bytes) != bytes.size() || !f.commit())
        return false;
    m_modified = false;
    return true;
}

} // namespace vremix
