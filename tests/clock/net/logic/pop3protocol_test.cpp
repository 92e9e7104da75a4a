/*
 * Unit checks of the POP3 parsing helpers: status lines, STAT answers, sums of LIST sizes, a line
 * reader fed in pieces, the dot-terminated listing and the STLS capability test. Each helper
 * either takes bytes and returns a result or holds only its own buffer, so the cases feed bytes
 * directly and compare exact results.
 */
#include "clock/net/logic/Pop3Protocol.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix::net;

TEST(Pop3Protocol, StatusLines)
{
    struct Case
    {
        QByteArray line;
        std::optional<bool> ok;
        QString text;
    };
    // A nullopt in ok means the line is no status at all. The prefix is matched case-sensitively,
    // so "+ok" is rejected, and a bare "+OK" gives empty text.
    const Case cases[] = {
        {"+OK Dovecot ready.", true, QStringLiteral("Dovecot ready.")},
        {"+OK", true, QString()},
        {"-ERR [AUTH] Authentication failed.", false,
         QStringLiteral("[AUTH] Authentication failed.")},
        {"OK", std::nullopt, QString()},
        {"", std::nullopt, QString()},
        {"+ok lower case", std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        const auto s = parsePop3Status(c.line);
        // ASSERT stops at the first mismatch, so *c.ok below is only read for lines that parsed.
        ASSERT_EQ(s.has_value(), c.ok.has_value()) << c.line.toStdString();
        if (!s)
            continue;
        EXPECT_EQ(s->ok, *c.ok);
        EXPECT_EQ(s->text, c.text);
    }
}

TEST(Pop3Protocol, StatAndListing)
{
    EXPECT_EQ(parsePop3Stat("3 12000"), (std::pair<qint64, qint64>{3, 12000}));
    // Leading blanks and words after the two numbers are tolerated.
    EXPECT_EQ(parsePop3Stat("  0 0 extra"), (std::pair<qint64, qint64>{0, 0}));
    EXPECT_EQ(parsePop3Stat("3"), std::nullopt);
    EXPECT_EQ(parsePop3Stat("-3 12"), std::nullopt);
    EXPECT_EQ(parsePop3Stat("3 1x"), std::nullopt);
    // The size is past the qint64 maximum, so the answer is rejected instead of wrapping.
    EXPECT_EQ(parsePop3Stat("1 9999999999999999999"), std::nullopt);

    EXPECT_EQ(sumPop3Listing({"1 4000", "2 5000", "3 3000"}), 12000);
    EXPECT_EQ(sumPop3Listing({}), 0);
    EXPECT_EQ(sumPop3Listing({"1 4000", "junk"}), std::nullopt);
    // Ten sizes of nearly 10^18 each sum to about 10^19, beyond qint64, so the sum reports
    // failure.
    EXPECT_EQ(
        sumPop3Listing({"1 999999999999999999", "2 999999999999999999", "3 999999999999999999",
                        "4 999999999999999999", "5 999999999999999999", "6 999999999999999999",
                        "7 999999999999999999", "8 999999999999999999", "9 999999999999999999",
                        "10 999999999999999999"}),
        std::nullopt);
}

TEST(Pop3Protocol, LinesListingsAndCapabilities)
{
    Pop3LineReader reader;
    reader.append("+OK 2 mess");
    // No CRLF has arrived yet, so the partial line stays buffered.
    EXPECT_EQ(reader.nextLine(), std::nullopt);
    reader.append("ages\r\n1 10\r\n..dot\r\n.\r\n");
    EXPECT_EQ(reader.nextLine(), QByteArray("+OK 2 messages"));
    Pop3Listing listing;
    std::optional<QByteArray> line;
    bool ended = false;
    // add returns true on the lone "." terminator, and "..dot" comes back unstuffed as ".dot".
    while (!ended && (line = reader.nextLine()))
        ended = listing.add(*line);
    EXPECT_TRUE(ended);
    EXPECT_EQ(listing.lines(), (QList<QByteArray>{"1 10", ".dot"}));

    // Capability names match regardless of case, but only as whole words.
    EXPECT_TRUE(pop3OffersStls({"TOP", "stls", "USER"}));
    EXPECT_FALSE(pop3OffersStls({"TOP", "STLSX", "USER"}));

    // A server that never ends its line is cut off.
    Pop3LineReader flood;
    // kMaxLine + 1 bytes with no line end exceed the limit, so the reader gives up instead of
    // buffering forever.
    flood.append(QByteArray(Pop3LineReader::kMaxLine + 1, 'x'));
    EXPECT_EQ(flood.nextLine(), std::nullopt);
    EXPECT_TRUE(flood.overflowed());
}
