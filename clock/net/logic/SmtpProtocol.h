#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::net {

// The replies of an SMTP server and the message sent to it, without a
// socket, so that every rule can be tested and fuzzed alone.

struct SmtpReply
{
    int code = 0;
    QList<QByteArray> lines; // the text of each line, after the code

    bool isPositive() const { return code >= 200 && code < 400; }
    // The server's words for the user: its lines joined.
    QString text() const;
};

// Collects what the server sends into complete replies: "250-..." lines
// continue a reply, "250 ..." ends it. A line that is no reply line, or one
// longer than kMaxLine, breaks the reader for good.
class SmtpReplyReader
{
public:
    static constexpr qsizetype kMaxLine = 4096;

    void append(QByteArrayView data);
    std::optional<SmtpReply> nextReply();
    bool broken() const { return m_broken; }
    void clear();

private:
    QByteArray m_buffer;
    SmtpReply m_partial;
    bool m_broken = false;
};

// An EHLO reply names the extension (STARTTLS, AUTH ...) on one of its lines.
bool smtpOffers(const SmtpReply &ehlo, QByteArrayView keyword);

// The mailbox of each entry of an address list ("a@b.c, Name <d@e.f>; g@h"):
// entries are split at commas and semicolons, blanks around them ignored.
// nullopt when an entry is no plain mailbox (a line break, a blank or an angle
// bracket inside it): it could not be put into a command safely.
std::optional<QStringList> smtpMailboxes(const QString &list);

struct MailMessage
{
    QString senderName;
    QString senderAddress;
    QString recipients; // an address list
    QString subject;
    QStringList bodyLines;
    QDateTime date;
};

struct MailAttachment
{
    QString fileName;
    QByteArray bytes;
};

// The message as it goes after DATA, before dot-stuffing: headers with the
// sender's name and the subject as RFC 2047 words in windows-1251, the text in
// windows-1251 quoted-printable, and with an attachment a multipart/mixed
// message whose second part is the file in Base64. Lines are folded to 78
// characters; only a long attachment name makes its header lines longer.
// `boundary` must not occur in the text (a random one does not).
QByteArray composeMailMessage(const MailMessage &message,
                              const std::optional<MailAttachment> &attachment,
                              const QByteArray &boundary);

// The DATA payload: every line that starts with a dot gets another one, and
// the lone dot ends it.
QByteArray smtpDataPayload(const QByteArray &message);

// A header value as RFC 2047 encoded words where it needs them.
QByteArray encodeHeaderText(const QString &text);
QByteArray quotedPrintable(const QByteArray &bytes);

} // namespace vremix::net
