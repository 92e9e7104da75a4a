/*
 * Unit checks of the SMTP protocol helpers: the reply reader that gathers multi-line replies, the
 * extension check, recipient list parsing, header encoding, quoted-printable, dot stuffing and
 * whole message composition. The helpers work on bytes or strings without a connection, so each
 * test compares fixed inputs to exact outputs.
 */
#include "clock/net/logic/SmtpProtocol.h"
#include "common/Cp1251.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;
using namespace Qt::StringLiterals;

namespace {

TEST(SmtpReplies, MultiLineRepliesArriveWhole)
{
    SmtpReplyReader reader;
    // The EHLO reply is cut inside its third line, so only the greeting is complete.
    reader.append(
        "220 mail.example ESMTP\r\n250-mail.example\r\n250-STARTTLS\r\n250-AUTH PLAIN LO");
    std::optional<SmtpReply> r = reader.nextReply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 220);
    EXPECT_EQ(r->text(), u"220 mail.example ESMTP"_s);
    EXPECT_FALSE(reader.nextReply()); // the EHLO reply is not complete yet
    // The last line ends in a bare LF, which the reader also accepts as a line end.
    reader.append("GIN\r\n250 SIZE 1000\n");
    r = reader.nextReply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 250);
    // All four EHLO lines, from the split third one to the final "250 SIZE", belong to one reply.
    EXPECT_EQ(r->lines.size(), 4);
    EXPECT_TRUE(smtpOffers(*r, "STARTTLS"));
    EXPECT_TRUE(smtpOffers(*r, "AUTH"));
    EXPECT_FALSE(smtpOffers(*r, "8BITMIME"));
    // The greeting line names no extension even when it reads like one.
    EXPECT_FALSE(smtpOffers({250, {"STARTTLS"}}, "STARTTLS"));
    // A code with no text after it is still a whole reply.
    reader.append("354\r\n");
    r = reader.nextReply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 354);
}

// A refusal's words go into a message box: escape sequences, NULs and bytes
// of no text never do.
TEST(SmtpReplies, TheServersWordsComeWithoutControlCharacters)
{
    SmtpReplyReader reader;
    // The explicit length of 39 keeps the embedded NUL inside the array.
    reader.append(QByteArray("550-\x1b[31mno such\x00\x07 user\r\n550 \xff\xfe\tgone \r\n", 39));
    const std::optional<SmtpReply> r = reader.nextReply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 550);
    // Each control byte and each high byte becomes '?', the tab becomes a space, and the trailing
    // blank is dropped. The two lines are joined by a space after a single code.
    EXPECT_EQ(r->text(), u"550 ?[31mno such?? user ?? gone"_s);
}

TEST(SmtpReplies, ALineThatIsNoReplyBreaksTheReader)
{
    // A line with no digits, one with too few digits, one with a wrong character after the code,
    // and 5000 bytes with no line end each break the reader.
    for (const QByteArray &bad : {QByteArray("hello\r\n"), QByteArray("25\r\n"),
                                  QByteArray("250x\r\n"), QByteArray(5000, '2')}) {
        SmtpReplyReader reader;
        reader.append(bad);
        EXPECT_FALSE(reader.nextReply());
        EXPECT_TRUE(reader.broken()) << bad.left(20).constData();
        reader.append("250 OK\r\n");
        // A broken reader stays broken: even a valid reply appended afterwards is not returned.
        EXPECT_FALSE(reader.nextReply());
    }
}

TEST(SmtpAddresses, ListsGiveTheirMailboxes)
{
    struct Case
    {
        QString list;
        std::optional<QStringList> boxes;
    };
    // Commas and semicolons both separate entries, blanks are trimmed, and an empty entry at the
    // end is dropped.
    const Case cases[] = {
        {u"a@b.ru"_s, QStringList{u"a@b.ru"_s}},
        {u" a@b.ru, c@d.ru;e@f.ru ,"_s, QStringList{u"a@b.ru"_s, u"c@d.ru"_s, u"e@f.ru"_s}},
        {u"Иван <ivan@example.com>"_s, QStringList{u"ivan@example.com"_s}},
        {u""_s, QStringList{}},
        {u"a@b.ru\r\nRCPT TO:<x@y>"_s, std::nullopt}, // no command of its own
        {u"a b@c.ru"_s, std::nullopt},
        {u"<>"_s, std::nullopt},
        {u"a>@b.ru"_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(smtpMailboxes(c.list), c.boxes) << c.list.toStdString();
}

// Unfolds continuation lines and concatenates the decoded text of every windows-1251 B-encoded
// word, ignoring anything outside them.
QString decodeWords(QByteArray header)
{
    header.replace("\r\n ", " ");
    static const QRegularExpression word(u"=\\?windows-1251\\?B\\?([^?]*)\\?="_s);
    QString out;
    auto it = word.globalMatch(QString::fromLatin1(header));
    while (it.hasNext())
        out += fromCp1251(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    return out;
}

TEST(SmtpHeaders, TextThatNeedsItIsEncodedInWords)
{
    EXPECT_EQ(encodeHeaderText(u"Ping"_s), QByteArray("Ping"));
    // A line break never starts a header of its own.
    EXPECT_EQ(encodeHeaderText(u"a\r\nBcc: x@y"_s), QByteArray("a  Bcc: x@y"));
    // Text that only looks like an encoded word is encoded too, and so is the 90-character ASCII
    // line. The empty string decodes back to empty whatever the output.
    for (const QString &text :
         {u"Привет"_s, QString(100, u'щ'), u"=?utf-8?Q?x?="_s, QString(90, u'x'), QString()}) {
        const QByteArray encoded = encodeHeaderText(text);
        EXPECT_EQ(decodeWords(encoded), text) << encoded.constData();
        for (const QByteArray &line : encoded.split('\n'))
            EXPECT_LE(line.size(), 70);
    }
}

TEST(SmtpHeaders, QuotedPrintableKeepsLinesShortAndBytesSafe)
{
    struct Case
    {
        QByteArray in, out;
    };
    // Spaces and tabs before a line end are escaped, and the 80-character line is cut after 75
    // characters with the soft break "=\r\n".
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a=b", "a=3Db"},
        {"trailing \r\nnext\t", "trailing=20\r\nnext=09"},
        {"\xcf\xf0\xe8", "=CF=F0=E8"},
        {QByteArray(80, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quotedPrintable(c.in), c.out) << c.in.constData();
    const QByteArray long1251 = quotedPrintable(QByteArray(300, '\xff'));
    for (const QByteArray &line : long1251.split('\n'))
        EXPECT_LE(line.size(), 77); // 76 and the CR
}

TEST(SmtpMessages, DotsAreStuffedAndTheEndIsMarked)
{
    // Each line that starts with a dot gets one more dot, and the end marker follows the final
    // CRLF.
    EXPECT_EQ(smtpDataPayload("a\r\n.\r\n..b\r\nc\r\n"),
              QByteArray("a\r\n..\r\n...b\r\nc\r\n.\r\n"));
    // Data without a trailing CRLF gets one before the marker.
    EXPECT_EQ(smtpDataPayload("no end"), QByteArray("no end\r\n.\r\n"));
}

TEST(SmtpMessages, APlainAndAMultipartMessage)
{
    MailMessage m;
    m.senderName = u"Часы"_s;
    m.senderAddress = u"clock@example.com"_s;
    m.recipients = u"a@b.ru, c@d.ru"_s;
    m.subject = u"Ping"_s;
    m.bodyLines = {u"Сервер - OFFLINE!"_s, u".hidden"_s};
    // QTimeZone(10800) is an offset of 10800 seconds, three hours, which the Date header shows as
    // +0300.
    m.date = QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(10800));

    // A fixed boundary makes the output comparable, and a message without an attachment must not
    // use it.
    const QByteArray plain = composeMailMessage(m, std::nullopt, "BOUNDARY");
    EXPECT_TRUE(plain.startsWith("From: =?windows-1251?B?"));
    EXPECT_TRUE(plain.contains(" <clock@example.com>\r\nTo: a@b.ru, c@d.ru\r\nSubject: Ping\r\n"
                               "Date: Tue, 15 Dec 2026 09:30:00 +0300\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: text/plain; charset=windows-1251\r\n"));
    // The body is quoted-printable of the 1251 bytes. The ".hidden" line is not stuffed here,
    // since stuffing is left to smtpDataPayload.
    EXPECT_TRUE(plain.endsWith("\r\n\r\n=D1=E5=F0=E2=E5=F0 - OFFLINE!\r\n.hidden\r\n"));
    EXPECT_FALSE(plain.contains("BOUNDARY"));

    const QByteArray mixed =
        composeMailMessage(m, MailAttachment{u"отчёт.txt"_s, QByteArray(100, 'z')}, "BOUNDARY");
    EXPECT_TRUE(mixed.contains("Content-Type: multipart/mixed; boundary=\"BOUNDARY\"\r\n"));
    // The boundary opens the text part and the attachment part, then closes the body with a
    // trailing "--".
    EXPECT_EQ(mixed.count("--BOUNDARY\r\n"), 2);
    EXPECT_TRUE(mixed.endsWith("--BOUNDARY--\r\n"));
    EXPECT_TRUE(mixed.contains("Content-Disposition: attachment; filename=\"=?windows-1251?B?"));
    // The attachment is base64 in lines of 76 characters.
    EXPECT_TRUE(mixed.contains(QByteArray(QByteArray(100, 'z').toBase64().left(76) + "\r\n")));
}

} // namespace
