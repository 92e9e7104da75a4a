/*
 * Maps each character of server text to itself, a blank or '?', then simplified() trims and merges
 * blanks into one line.
 */
#include "clock/net/logic/ServerText.h"

namespace vremix::net {

QString readableServerText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool unreadable =
            category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned ||
            category == QChar::Other_PrivateUse || c == QChar::ReplacementCharacter;
        // Tab, CR and LF are control characters too; tested first, they become blanks rather than
        // '?'.
        if (c == u'\t' || c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += unreadable ? QChar(u'?') : c;
    }
    return out.simplified();
}

} // namespace vremix::net
