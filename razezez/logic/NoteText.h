#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vremix::razezez {

// A note's text file holds the memo's lines in code page 1251, each ended by
// CR LF, as the memo of the original wrote them. On reading, CR LF, a lone LF
// and a lone CR all end a line, and the break after the last line belongs to
// it rather than starting an empty one; so the memo's text, lines joined by
// "\n", comes back exactly from what was written. Characters the code page
// cannot hold are written as '?'.
QString noteTextFromFile(QByteArrayView bytes);
QByteArray noteTextToFile(QStringView text);

} // namespace vremix::razezez
