/*
 * Transliterates text one character at a time by looking each character up as a key in the
 * scheme's section. "none" is passed as the default answer, so a character without a key stays as
 * it is, while an empty value drops it.
 */
#include "clock/net/logic/Transliteration.h"

#include "common/IniFile.h"

namespace vremix::net {

Transliteration::Transliteration(const IniFile &schemes, QString scheme)
    : m_schemes(schemes), m_scheme(std::move(scheme))
{
}

QString Transliteration::apply(const QString &text) const
{
    const QString none = QStringLiteral("none");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const QString replacement = m_schemes.readString(m_scheme, QStringView(&c, 1), none);
        out += replacement == none ? QString(c) : replacement;
    }
    return out;
}

} // namespace vremix::net
