#pragma once

#include <QList>
#include <QString>

namespace vremix {

// The skins share one style sheet template with named slots, "@accent@", and
// each skin is a palette that fills them. A palette is UTF-8 text of
// "key = value" lines; blank lines and lines whose first non-blank character
// is "#" are comments (a value may itself start with "#", as colours do). Keys
// are letters, digits, "-" and "_"; a value is the rest of the line, trimmed,
// and may use keys defined above it ("focus = @accent@"), so a palette can name
// a colour once and use it for several slots.
struct SkinTemplateProblem
{
    enum class Kind
    {
        UnfilledSlot,     // the template has a slot the palette does not fill
        UnknownKey,       // a palette key that is neither a slot nor used by another key
        MalformedLine,    // a palette line that is no "key = value"
        DuplicateKey,     // a key given twice; the first one counts
        UnknownReference, // a value uses a key not defined above it
        StrayMark,        // an "@" that opens no slot or reference
    };
    enum class Source
    {
        Template,
        Palette
    };

    Kind kind;
    Source source;
    int line = 0;   // 1-based, in the text named by source
    QString detail; // the slot or key, or the offending line

    // What is wrong, for a person; the caller adds where, e.g.
    // "the slot @focus@ has no value in the palette".
    QString message() const;
};

struct RenderedSkin
{
    // The template with every slot the palette fills replaced by its value;
    // slots left unfilled stay as they are. Only meant to be used when there
    // are no problems.
    QString sheet;
    QList<SkinTemplateProblem> problems;

    bool ok() const { return problems.isEmpty(); }
};

RenderedSkin renderSkin(const QString &templateText, const QString &paletteText);

} // namespace vremix
