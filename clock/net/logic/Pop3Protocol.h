#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vremix::net {

// The replies of a POP3 server, read without a socket so that every rule can
// be tested and fuzzed alone.

struct Pop3Status
{
    bool ok = false;
    QString text; // what follows "+OK" or "-ERR", trimmed
};

// "+OK ..." or "-ERR ..."; nullopt for any other line.
std::optional<Pop3Status> parsePop3Status(QByteArrayView line);

// The text of a STAT reply, "count size": nullopt unless both are numbers.
std::optional<std::pair<qint64, qint64>> parsePop3Stat(QByteArrayView text);

// One line of a LIST listing, "number size": the size.
std::optional<qint64> parsePop3ListLine(QByteArrayView line);

// Cuts what the server sends into lines without their CR LF. A line longer
// than kMaxLine is no reply of a POP3 server: the reader then stays broken.
class Pop3LineReader
{
public:
    // RFC 2449 allows 512 octets a reply line; a little room beyond that.
    static constexpr qsizetype kMaxLine = 4096;

    void append(QByteArrayView data);
    std::optional<QByteArray> nextLine();
    bool overflowed() const { return m_overflow; }
    void clear();

private:
    QByteArray m_buffer;
    bool m_overflow = false;
};

// Lines of a multi-line reply until the lone "."; a line starting with a dot
// loses that dot.
class Pop3Listing
{
public:
    // True when `line` ended the listing.
    bool add(const QByteArray &line);
    const QList<QByteArray> &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QList<QByteArray> m_lines;
};

// The sum of the sizes of a LIST listing; nullopt when a line is broken or
// the sum would not fit.
std::optional<qint64> sumPop3Listing(const QList<QByteArray> &lines);

// A capability listing (CAPA) names STLS.
bool pop3OffersStls(const QList<QByteArray> &lines);

} // namespace vremix::net
