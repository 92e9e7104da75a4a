/*
 * Parses POP3 server replies from raw bytes without a socket: status lines, the numbers of STAT
 * and LIST, multi-line listings and CAPA capabilities. Pop3LineReader buffers what arrives and
 * hands out complete lines. The lines of a multi-line reply go one by one into Pop3Listing until
 * it reports the lone dot. Its collected lines then go to sumPop3Listing or pop3OffersStls. Once
 * the reader has overflowed it drops all input until clear() resets it.
 */
#include "clock/net/logic/Pop3Protocol.h"

#include <QList>

#include <limits>

namespace vremix::net {
namespace {

std::optional<qint64> number(QByteArrayView digits)
{
    // Eighteen digits at most keep value * 10 from overflowing qint64, whose maximum has nineteen
    // digits; empty text is nullopt, not zero.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Each digit shifts the value one place: "42" gives 0*10+4 = 4, then 4*10+2 = 42; a sign
        // or blank is refused above.
        value = value * 10 + (c - '0');
    }
    return value;
}

// The first two words of a text separated by blanks.
std::optional<std::pair<qint64, qint64>> twoNumbers(QByteArrayView text)
{
    // simplified() trims and merges runs of whitespace, so "  3   120 " splits into exactly ["3",
    // "120"]; words after the second are ignored.
    const QByteArray t = text.toByteArray().simplified();
    const QList<QByteArray> words = t.split(' ');
    if (words.size() < 2)
        return std::nullopt;
    const auto a = number(words[0]);
    const auto b = number(words[1]);
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

} // namespace

std::optional<Pop3Status> parsePop3Status(QByteArrayView line)
{
    // Drops the n-byte prefix and trims the rest, so "+OK 2 320" gives the text "2 320".
    const auto rest = [&](qsizetype n) {
        return QString::fromLatin1(line.sliced(n).toByteArray()).trimmed();
    };
    if (line.startsWith("+OK"))
        return Pop3Status{true, rest(3)};
    if (line.startsWith("-ERR"))
        return Pop3Status{false, rest(4)};
    return std::nullopt;
}

std::optional<std::pair<qint64, qint64>> parsePop3Stat(QByteArrayView text)
{
    return twoNumbers(text);
}

std::optional<qint64> parsePop3ListLine(QByteArrayView line)
{
    // The message number must parse but is dropped: "1 120" yields 120.
    if (const auto pair = twoNumbers(line))
        return pair->second;
    return std::nullopt;
}

void Pop3LineReader::append(QByteArrayView data)
{
    // After an overflow new data is discarded so the buffer cannot keep growing; only clear()
    // starts over.
    if (m_overflow)
        return;
    m_buffer.append(data);
}

std::optional<QByteArray> Pop3LineReader::nextLine()
{
    if (m_overflow)
        return std::nullopt;
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        // With no LF yet, more than kMaxLine buffered bytes can never become an accepted line, so
        // the reader breaks now instead of waiting.
        if (m_buffer.size() > kMaxLine) {
            m_overflow = true;
            m_buffer.clear();
        }
        return std::nullopt;
    }
    // end counts the bytes before the LF, a trailing CR included; a line of exactly kMaxLine bytes
    // still passes.
    if (end > kMaxLine) {
        m_overflow = true;
        m_buffer.clear();
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    // end + 1 removes the LF together with the line.
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void Pop3LineReader::clear()
{
    m_buffer.clear();
    m_overflow = false;
}

bool Pop3Listing::add(const QByteArray &line)
{
    // A lone dot ends the listing; otherwise one leading dot is removed, so "..x" is kept as ".x".
    if (line == ".")
        return true;
    m_lines.append(line.startsWith('.') ? line.mid(1) : line);
    return false;
}

std::optional<qint64> sumPop3Listing(const QList<QByteArray> &lines)
{
    qint64 sum = 0;
    for (const QByteArray &line : lines) {
        const std::optional<qint64> size = parsePop3ListLine(line);
        // Tests before adding: size > max - sum means sum + size would overflow. One bad line
        // voids the whole sum; an empty list sums to 0.
        if (!size || *size > std::numeric_limits<qint64>::max() - sum)
            return std::nullopt;
        sum += *size;
    }
    return sum;
}

bool pop3OffersStls(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        // The whole trimmed line must equal STLS in any case, so "stls" matches and "STLS extra"
        // does not.
        if (line.trimmed().toUpper() == "STLS")
            return true;
    }
    return false;
}

} // namespace vremix::net
