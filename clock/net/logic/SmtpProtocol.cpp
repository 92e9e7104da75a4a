/*
 * Builds outgoing mail and reads SMTP replies without a socket. SmtpReplyReader turns buffered
 * bytes into complete, possibly multi-line replies, which smtpOffers and SmtpReply::text read. On
 * the sending side smtpMailboxes splits address lists. composeMailMessage assembles the headers,
 * with encodeHeaderText for non-ASCII text, a quoted-printable windows-1251 text part and an
 * optional base64 attachment. smtpDataPayload then dot-stuffs the result and ends it for the DATA
 * command.
 */
#include "clock/net/logic/SmtpProtocol.h"

#include "clock/net/logic/ServerText.h"
#include "common/Cp1251.h"

#include <QLocale>
#include <QRegularExpression>

#include <cstdlib>

namespace vremix::net {

namespace {

// The line length RFC 5322 recommends for headers.
constexpr qsizetype kMaxHeaderLine = 78;

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        // Tab, DEL and every non-ASCII character count as not plain.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray all = bytes.toBase64();
    QByteArray out;
    // 76 characters a line: 100 base64 characters become a line of 76 and one of 24, each ending
    // in CRLF.
    for (qsizetype i = 0; i < all.size(); i += 76)
        out += all.mid(i, 76) + "\r\n";
    return out;
}

// A file name for the Content-Type and Content-Disposition parameters.
QByteArray fileNameParameter(const QString &fileName)
{
    QString name = fileName;
    // Quotes and backslashes become '_' so the quoted parameter needs no escaping.
    name.replace(u'"', u'_').replace(u'\\', u'_');
    QByteArray encoded = encodeHeaderText(name);
    // Folds are taken out so all encoded words stay on one line inside the quotes.
    encoded.replace("\r\n ", " ");
    return '"' + encoded + '"';
}

// "Tue, 15 Dec 2026 09:30:00 +0300", in English whatever the user's language.
QByteArray mailDate(const QDateTime &date)
{
    // Offset in minutes, e.g. +3 h = 180: 180/60*100 + 180%60 = 300, padded to "0300"; -5:30 =
    // -330 gives "-0530".
    const int offset = date.offsetFromUtc() / 60;
    const int magnitude = std::abs(offset);
    // The C locale gives English day and month names.
    return QLocale::c().toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() +
           (offset < 0 ? '-' : '+') +
           QByteArray::number(magnitude / 60 * 100 + magnitude % 60).rightJustified(4, '0');
}

} // namespace

QString SmtpReply::text() const
{
    QStringList texts;
    for (const QByteArray &line : lines)
        texts.append(QString::fromUtf8(line));
    // A code 550 with the line "5.1.1 no such user" reads "550 5.1.1 no such user"; lines of a
    // multi-line reply are joined by blanks.
    return QString::number(code) + u' ' + readableServerText(texts.join(u' '));
}

void SmtpReplyReader::append(QByteArrayView data)
{
    // Once broken, all further input is dropped until clear().
    if (!m_broken)
        m_buffer.append(data);
}

std::optional<SmtpReply> SmtpReplyReader::nextReply()
{
    while (!m_broken) {
        const qsizetype lf = m_buffer.indexOf('\n');
        if (lf < 0) {
            // No LF yet, but more than kMaxLine bytes buffered: no acceptable line can come, so
            // the reader breaks.
            if (m_buffer.size() > kMaxLine)
                m_broken = true;
            return std::nullopt;
        }
        QByteArray line = m_buffer.left(lf);
        m_buffer.remove(0, lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Fewer than three bytes cannot hold the reply code.
        if (line.size() > kMaxLine || line.size() < 3) {
            m_broken = true;
            return std::nullopt;
        }
        int code = 0;
        for (int i = 0; i < 3; ++i) {
            const char c = line[i];
            if (c < '0' || c > '9') {
                m_broken = true;
                return std::nullopt;
            }
            code = code * 10 + (c - '0');
        }
        // A bare "250" counts as a last line with empty text.
        const char separator = line.size() > 3 ? line[3] : ' ';
        if (separator != ' ' && separator != '-') {
            m_broken = true;
            return std::nullopt;
        }
        // The code of the last line is the one kept; earlier lines' codes are not compared with
        // it.
        m_partial.code = code;
        // mid(4) skips the code and separator; on a three-byte line it is empty.
        m_partial.lines.append(line.mid(4));
        // '-' means more lines follow, so the loop reads on; ' ' completes the reply and resets
        // the partial one.
        if (separator == ' ') {
            SmtpReply reply = std::move(m_partial);
            m_partial = {};
            return reply;
        }
    }
    return std::nullopt;
}

void SmtpReplyReader::clear()
{
    m_buffer.clear();
    m_partial = {};
    m_broken = false;
}

bool smtpOffers(const SmtpReply &ehlo, QByteArrayView keyword)
{
    // The first line greets; the others name one extension each.
    for (qsizetype i = 1; i < ehlo.lines.size(); ++i) {
        // "SIZE 1000" yields "SIZE"; only the line is upper-cased, so the keyword must be passed
        // in upper case.
        const QByteArray word = ehlo.lines[i].trimmed().split(' ').value(0).toUpper();
        if (word == keyword)
            return true;
    }
    return false;
}

std::optional<QStringList> smtpMailboxes(const QString &list)
{
    // Commas and semicolons both separate entries: "a@x; Name <b@y>" gives ["a@x", "b@y"].
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList boxes;
    for (const QString &entry : list.split(separators, Qt::SkipEmptyParts)) {
        QString box = entry.trimmed();
        if (box.isEmpty())
            continue;
        for (const QChar c : box) {
            // A control character in any entry rejects the whole list.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
        }
        const qsizetype open = box.lastIndexOf(u'<');
        // "Name <a@b>" keeps only what is inside the last pair of angle brackets, "a@b".
        if (open >= 0 && box.endsWith(u'>'))
            box = box.mid(open + 1, box.size() - open - 2).trimmed();
        for (const QChar c : box) {
            // A mailbox left with a blank or an angle bracket is refused.
            if (c.isSpace() || c == u'<' || c == u'>')
                return std::nullopt;
        }
        if (box.isEmpty())
            return std::nullopt;
        boxes.append(box);
    }
    // Empty input gives an empty list, not nullopt.
    return boxes;
}

QByteArray encodeHeaderText(const QString &text)
{
    QString flat = text;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    // Plain ASCII of up to 66 characters without "=?" goes unchanged; anything else becomes
    // encoded words.
    if (isPlainAscii(flat) && !flat.contains(QStringLiteral("=?")) &&
        flat.size() <= kMaxHeaderLine - 12)
        return flat.toLatin1();
    // Words of 36 bytes stay within a header line together with its name.
    const QByteArray bytes = toCp1251(flat);
    QByteArray out;
    // The i == 0 test with the break below gives empty text one empty encoded word. 36 bytes make
    // 48 base64 characters, 67 with the 19 around them.
    for (qsizetype i = 0; i < bytes.size() || i == 0; i += 36) {
        if (i > 0)
            out += "\r\n ";
        out += "=?windows-1251?B?" + bytes.mid(i, 36).toBase64() + "?=";
        if (bytes.isEmpty())
            break;
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // Splitting on LF and chopping CR turns both CRLF and bare LF line ends into CRLF.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines[l];
        if (line.endsWith('\r'))
            line.chop(1);
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            const bool last = i == line.size() - 1;
            QByteArray piece;
            // Printable bytes other than '=' stay; a blank or tab stays unless it is last on the
            // line, where it is encoded.
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                piece = QByteArray(1, char(b));
            else
                piece = QByteArray{"=", 1} + hex[b >> 4] + hex[b & 15];
            // A soft break keeps each line at 75 characters plus its "=", and an escape such as
            // "=C0" is never split.
            if (current.size() + piece.size() > 75) {
                out += current + "=\r\n";
                current.clear();
            }
            current += piece;
        }
        out += current;
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray composeMailMessage(const MailMessage &message,
                              const std::optional<MailAttachment> &attachment,
                              const QByteArray &boundary)
{
    QByteArray from = "From: " + encodeHeaderText(message.senderName);
    const QByteArray address = '<' + message.senderAddress.toUtf8() + '>';
    // The length of the last line of From so far, after any folding by encodeHeaderText.
    const qsizetype lastLine = from.size() - (from.lastIndexOf('\n') + 1);
    // The address moves onto a folded line when it would push that line past 78 characters.
    from += (lastLine + 1 + address.size() > kMaxHeaderLine ? "\r\n " : " ") + address;

    QByteArray out = from + "\r\n";
    const QStringList to = smtpMailboxes(message.recipients).value_or(QStringList());
    const QString oneLine = to.join(u", ");
    // A To line that would be too long is folded with one address a line.
    out += "To: " + (oneLine.size() + 4 > kMaxHeaderLine ? to.join(u",\r\n ") : oneLine).toUtf8() +
           "\r\n";
    out += "Subject: " + encodeHeaderText(message.subject) + "\r\n";
    out += "Date: " + mailDate(message.date) + "\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray textHeaders = "Content-Type: text/plain; charset=windows-1251\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n";
    // Body lines are joined with CRLF, converted to code page 1251, then quoted-printable encoded.
    const QByteArray text = quotedPrintable(toCp1251(message.bodyLines.join(u"\r\n"))) + "\r\n";
    if (!attachment) {
        out += textHeaders + "\r\n" + text;
        return out;
    }
    const QByteArray name = fileNameParameter(attachment->fileName);
    // The boundary goes in the header; the blank line ends the headers.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + textHeaders + "\r\n" + text;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: application/octet-stream; name=" + name + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=" + name + "\r\n\r\n";
    out += base64Lines(attachment->bytes);
    // The closing boundary ends in "--".
    out += "--" + boundary + "--\r\n";
    return out;
}

QByteArray smtpDataPayload(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + 16);
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = message.indexOf("\r\n", start);
        // A last line without CRLF still gets one in the payload.
        if (end < 0)
            end = message.size();
        // Dot-stuffing: a line starting with '.' gets a second dot, so a lone "." in the text
        // cannot end DATA early.
        if (message[start] == '.')
            out += '.';
        out += QByteArrayView(message).sliced(start, end - start);
        out += "\r\n";
        start = end + 2;
    }
    // The lone dot line ends the DATA command.
    out += ".\r\n";
    return out;
}

} // namespace vremix::net
