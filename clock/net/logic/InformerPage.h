#pragma once

#include "clock/net/logic/InformerFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vremix::net {

// The page of all informers, "informer/1.htm": a two-column table, each pair
// of informers a row of names over a row of contents, in code page 1251 and
// without line breaks.
class InformerPage
{
public:
    // "1.htm" in the informer folder.
    static QString path(const QString &informerFolder);

    // The informers of the file in file order, with the empty pseudo-informer
    // "-" after an odd count.
    static QList<Informer> informersOf(const IniFile &ini);
    static QByteArray build(const QList<Informer> &informers);
    // The content cell of one informer.
    static QString content(const Informer &informer);

    // Writes the page of `informerFile` to `pagePath`, making its folder when
    // missing. Why it failed, or nullopt.
    static std::optional<QString> generate(const QString &informerFile, const QString &pagePath);
};

} // namespace vremix::net
