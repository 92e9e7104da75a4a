// What an SMTP server sends and the address lists a user types: replies come
// whole or break the reader, mailboxes never hold what could end a command,
// and what the client writes keeps its lines short.
#include "clock/net/logic/SmtpProtocol.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The same bytes in two pieces give the same replies as in one.
    const auto replies = [](const QList<QByteArray> &pieces) {
        SmtpReplyReader reader;
        QList<SmtpReply> out;
        for (const QByteArray &piece : pieces) {
            reader.append(piece);
            while (const std::optional<SmtpReply> r = reader.nextReply()) {
                FUZZ_CHECK(r->code >= 0 && r->code <= 999 && !r->lines.isEmpty());
                out.append(*r);
            }
        }
        return out;
    };
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    const QList<SmtpReply> whole = replies({bytes});
    const QList<SmtpReply> split = replies({bytes.left(cut), bytes.mid(cut)});
    FUZZ_CHECK(whole.size() == split.size());
    for (qsizetype i = 0; i < whole.size(); ++i)
        FUZZ_CHECK(whole[i].code == split[i].code && whole[i].lines == split[i].lines);

    const QString text = QString::fromUtf8(bytes);
    if (const std::optional<QStringList> boxes = smtpMailboxes(text)) {
        for (const QString &box : *boxes) {
            FUZZ_CHECK(!box.isEmpty());
            for (const QChar c : box)
                FUZZ_CHECK(c.unicode() >= 0x20 && c != u'<' && c != u'>' && !c.isSpace());
        }
    }
    const QByteArray header = encodeHeaderText(text);
    FUZZ_CHECK(!header.contains('\r') || header.count("\r\n ") == header.count('\r'));
    for (const QByteArray &line : quotedPrintable(bytes).split('\n'))
        FUZZ_CHECK(line.size() <= 77);
    return 0;
}
