/*
 * Converts between the memo's text and the file's code page 1251 bytes.
 */
#include "razezez/logic/NoteText.h"

#include "common/Cp1251.h"

namespace vremix::razezez {

QString noteTextFromFile(QByteArrayView bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the CR LF pass; done first, it would turn each CR LF into two breaks.
    text.replace(u'\r', u'\n');
    // Only one break is dropped: "a\r\nb\r\n" reads as "a\nb".
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QByteArray noteTextToFile(QStringView text)
{
    if (text.isEmpty())
        return {};
    QString lines = text.toString();
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A memo's line and paragraph separators end lines like any break.
    for (QChar &c : lines) {
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    // "a\nb" becomes "a\r\nb\r\n", with every line ended.
    lines += u'\n';
    lines.replace(u'\n', QStringLiteral("\r\n"));
    return toCp1251(lines);
}

} // namespace vremix::razezez
