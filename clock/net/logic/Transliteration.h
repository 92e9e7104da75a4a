#pragma once

#include <QString>
#include <QStringList>

namespace vremix {
class IniFile;
}

namespace vremix::net {

// The schemes of translit.ini: one section per scheme, one key per character
// (letter case does not matter) whose value replaces it; an empty value drops
// the character, a character without a key stays. A missing file or scheme
// changes nothing.
class Transliteration
{
public:
    Transliteration(const IniFile &schemes, QString scheme);

    QString apply(const QString &text) const;

    static QString defaultScheme() { return QStringLiteral("default"); }

private:
    const IniFile &m_schemes;
    QString m_scheme;
};

} // namespace vremix::net
