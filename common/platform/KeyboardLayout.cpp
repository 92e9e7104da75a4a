/*
 * Maps an XKB layout name to the 8-hex-digit language code by looking its base name up in a fixed
 * table of Windows language identifiers.
 */
#include "common/platform/KeyboardLayout.h"

#include <QHash>

namespace vremix {

QString layoutCodeForXkb(const QString &layout)
{
    // XKB layout names to the Windows language identifiers of their keyboards.
    static const QHash<QString, quint16> ids = {
        {QStringLiteral("us"), 0x0409}, {QStringLiteral("ru"), 0x0419},
        {QStringLiteral("ua"), 0x0422}, {QStringLiteral("by"), 0x0423},
        {QStringLiteral("kz"), 0x043F}, {QStringLiteral("gb"), 0x0809},
        {QStringLiteral("de"), 0x0407}, {QStringLiteral("fr"), 0x040C},
        {QStringLiteral("es"), 0x0C0A}, {QStringLiteral("it"), 0x0410},
        {QStringLiteral("pl"), 0x0415}, {QStringLiteral("cz"), 0x0405},
        {QStringLiteral("sk"), 0x041B}, {QStringLiteral("fi"), 0x040B},
        {QStringLiteral("se"), 0x041D}, {QStringLiteral("no"), 0x0414},
        {QStringLiteral("dk"), 0x0406}, {QStringLiteral("nl"), 0x0413},
        {QStringLiteral("pt"), 0x0816}, {QStringLiteral("br"), 0x0416},
        {QStringLiteral("tr"), 0x041F}, {QStringLiteral("gr"), 0x0408},
        {QStringLiteral("il"), 0x040D}, {QStringLiteral("bg"), 0x0402},
        {QStringLiteral("rs"), 0x0C1A}, {QStringLiteral("lt"), 0x0427},
        {QStringLiteral("lv"), 0x0426}, {QStringLiteral("ee"), 0x0425},
        {QStringLiteral("ge"), 0x0437}, {QStringLiteral("am"), 0x042B},
        {QStringLiteral("az"), 0x042C}, {QStringLiteral("uz"), 0x0443},
        {QStringLiteral("hu"), 0x040E}, {QStringLiteral("ro"), 0x0418},
        {QStringLiteral("jp"), 0x0411}, {QStringLiteral("cn"), 0x0804},
        {QStringLiteral("kr"), 0x0412}, {QStringLiteral("ara"), 0x0401},
        {QStringLiteral("ir"), 0x0429},
    };
    // Keeps only the text before the first '(', so a variant such as "ru(phonetic)" looks up "ru";
    // without a '(' the whole name is kept, trimmed and lowercased.
    const QString base = layout.section(u'(', 0, 0).trimmed().toLower();
    const auto it = ids.constFind(base);
    // The fallback uses the cleaned base, so " Foo(x)" gives "xkb:foo" and an empty layout gives
    // just "xkb:".
    if (it == ids.constEnd())
        return QStringLiteral("xkb:") + base;
    // Pads the identifier to eight hex digits with zeros, then uppercases it: 0x0C0A becomes
    // "00000c0a" and then "00000C0A".
    return QStringLiteral("%1").arg(*it, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace vremix
