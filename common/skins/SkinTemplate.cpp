/*
 * Renders a shared style sheet template by filling its "@key@" slots from a palette and collects
 * every problem with its source and 1-based line. scan() splits a text into plain runs, slots and
 * stray marks; renderSkin() runs it first over each palette value, replacing references to keys
 * defined above, then over the template. Afterwards palette keys used by neither a slot nor
 * another key are reported, and the problems are sorted palette first, each by line.
 */
#include "common/skins/SkinTemplate.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace vremix {
namespace {

using Problem = SkinTemplateProblem;

constexpr QChar kMark = u'@';

// Only ASCII letters, digits, "-" and "_" count, so a space, a line end or a non-ASCII letter ends
// a name.
bool isKeyChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_';
}

bool isKey(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), isKeyChar);
}

// Walks text, handing plain runs to `plain`, each "@name@" to `slot` and each
// "@" that opens nothing to `stray`. A name never spans lines, since a line
// end is no key character, so one missing "@" spoils one line at most.
template <typename Plain, typename Slot, typename Stray>
void scan(QStringView text, Plain plain, Slot slot, Stray stray)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(kMark, at);
        if (open < 0) {
            plain(text.mid(at));
            return;
        }
        plain(text.mid(at, open - at));
        const qsizetype close = text.indexOf(kMark, open + 1);
        // With no closing "@" the name is empty and fails isKey(), so the mark is stray.
        const QStringView name = close < 0 ? QStringView() : text.mid(open + 1, close - open - 1);
        if (isKey(name)) {
            slot(open, name);
            at = close + 1;
        } else {
            // Scanning resumes just after the stray mark, so its partner can still open a slot: in
            // "a@b c@x@" the mark at 1 is stray (name "b c"), then "@x@" at 5 is a slot.
            stray(open);
            at = open + 1;
        }
    }
}

struct Entry
{
    QString value;
    int line = 0;
    bool used = false;
};

// 1-based line of a position, counting from a known line and position.
class LineCounter
{
public:
    explicit LineCounter(QStringView text) : m_text(text) {}

    // pos must not lie before the last position asked for; for "a\nb@x@", lineOf(3) counts one
    // line end and gives 2.
    int lineOf(qsizetype pos)
    {
        // Positions come in increasing order, so counting resumes where it stopped.
        m_line += int(m_text.mid(m_counted, pos - m_counted).count(u'\n'));
        m_counted = pos;
        return m_line;
    }

    QString lineText(qsizetype pos) const
    {
        // With no line end before pos, lastIndexOf gives -1 and the line starts at 0.
        const qsizetype start = m_text.lastIndexOf(u'\n', pos) + 1;
        qsizetype end = m_text.indexOf(u'\n', pos);
        if (end < 0)
            end = m_text.size();
        return m_text.mid(start, end - start).trimmed().toString();
    }

private:
    QStringView m_text;
    qsizetype m_counted = 0;
    int m_line = 1;
};

} // namespace

QString SkinTemplateProblem::message() const
{
    switch (kind) {
    case Kind::UnfilledSlot:
        return QStringLiteral("the slot @%1@ has no value in the palette").arg(detail);
    case Kind::UnknownKey:
        return QStringLiteral("\"%1\" is no slot of the template, and no other key uses it")
            .arg(detail);
    case Kind::MalformedLine:
        return QStringLiteral("not a \"key = value\" line: %1").arg(detail);
    case Kind::DuplicateKey:
        return QStringLiteral("the key \"%1\" is given again; the first value counts").arg(detail);
    case Kind::UnknownReference:
        return QStringLiteral("@%1@ names no key defined above").arg(detail);
    case Kind::StrayMark:
        return QStringLiteral("an \"@\" that opens no slot: %1").arg(detail);
    }
    // Reached only for a kind value outside the enumeration.
    return detail;
}

RenderedSkin renderSkin(const QString &templateText, const QString &paletteText)
{
    RenderedSkin out;
    auto problem = [&out](Problem::Kind kind, Problem::Source source, int line, QString detail) {
        out.problems.append(Problem{kind, source, line, std::move(detail)});
    };

    // The palette, with the keys it uses in its values already filled in.
    QHash<QString, Entry> palette;
    QStringList order;
    const QStringList lines = paletteText.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        const QString line = lines.at(i).trimmed(); // also drops a CR of CR LF
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        const QString raw = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        // A line without "=", with a key that has other characters, or with nothing after "=" (as
        // "a =") is malformed and defines nothing.
        if (!isKey(key) || raw.isEmpty()) {
            problem(Problem::Kind::MalformedLine, Problem::Source::Palette, lineNo, line);
            continue;
        }
        if (palette.contains(key)) {
            problem(Problem::Kind::DuplicateKey, Problem::Source::Palette, lineNo, key);
            // A repeated key's line is skipped whole, so references in it mark no key as used.
            continue;
        }
        QString value;
        bool strayReported = false;
        // References resolve at definition time against the keys above, so stored values are
        // already expanded: "a = red", "b = @a@", "c = @b@" gives c the value "red".
        scan(
            raw, [&value](QStringView text) { value += text; },
            [&](qsizetype, QStringView name) {
                const auto used = palette.find(name.toString());
                if (used == palette.end()) {
                    problem(Problem::Kind::UnknownReference, Problem::Source::Palette, lineNo,
                            name.toString());
                    // An unknown reference stays in the value as written.
                    value += kMark % name % kMark;
                    return;
                }
                used->used = true;
                value += used->value;
            },
            [&](qsizetype) {
                // At most one stray mark is reported per palette line.
                if (!std::exchange(strayReported, true))
                    problem(Problem::Kind::StrayMark, Problem::Source::Palette, lineNo, line);
                value += kMark;
            });
        palette.insert(key, Entry{value, lineNo, false});
        order.append(key);
    }

    // The template, slot by slot; an unfilled slot is told once, where it first is.
    LineCounter counter(templateText);
    // An unfilled slot name is reported once, at its first place; stray marks once per template
    // line.
    QSet<QString> unfilled;
    QSet<int> strayLines;
    // Room for the template plus a quarter, as values may be longer than the slot names they
    // replace.
    out.sheet.reserve(templateText.size() + templateText.size() / 4);
    scan(
        templateText, [&out](QStringView text) { out.sheet += text; },
        [&](qsizetype pos, QStringView name) {
            const auto slot = palette.find(name.toString());
            if (slot == palette.end()) {
                if (!unfilled.contains(name.toString())) {
                    unfilled.insert(name.toString());
                    problem(Problem::Kind::UnfilledSlot, Problem::Source::Template,
                            counter.lineOf(pos), name.toString());
                }
                out.sheet += kMark % name % kMark;
                return;
            }
            slot->used = true;
            out.sheet += slot->value;
        },
        [&](qsizetype pos) {
            // scan() hands slots and strays over in increasing position, which lineOf() needs.
            const int line = counter.lineOf(pos);
            if (!strayLines.contains(line)) {
                strayLines.insert(line);
                problem(Problem::Kind::StrayMark, Problem::Source::Template, line,
                        counter.lineText(pos));
            }
            out.sheet += kMark;
        });

    // Walking order rather than the hash reports unused keys in palette line order; a key counts
    // as used when a slot or a later value took it.
    for (const QString &key : std::as_const(order)) {
        const Entry entry = palette.value(key);
        if (!entry.used)
            problem(Problem::Kind::UnknownKey, Problem::Source::Palette, entry.line, key);
    }

    // Palette first, as that is what one edits, then each file in line order.
    std::stable_sort(out.problems.begin(), out.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         // false sorts before true, so palette problems come first; the stable
                         // sort keeps the found order within one line.
                         return std::pair(a.source == Problem::Source::Template, a.line) <
                                std::pair(b.source == Problem::Source::Template, b.line);
                     });
    return out;
}

} // namespace vremix
