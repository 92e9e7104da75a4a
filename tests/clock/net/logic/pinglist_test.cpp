/*
 * Tests parsing of a ping list made of alternating name and address lines in code page 1251, and
 * the byte layout of the results file written from the parsed hosts. Both functions are pure, so
 * each case compares bytes or host lists directly.
 */
#include "clock/net/logic/PingList.h"
#include "common/Cp1251.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;
using namespace Qt::StringLiterals;

namespace {

// Pairs raw file bytes with the hosts expected from them. The third PingHost member is always left
// empty here.
struct ListCase
{
    const char *file;
    QList<PingHost> hosts;
};

TEST(PingList, PairsNeedTheAddressLinesBreak)
{
    // Only CR LF or a bare LF ends a line. A pair counts only once its address line is ended, so
    // "\r\nhost\n\n\r\n" yields the lines "", "host", "", "" and two pairs.
    const ListCase cases[] = {
        {"", {}},
        {"router\r\n10.0.0.1\r\n", {{u"router"_s, u"10.0.0.1"_s, {}}}},
        {"a\n1.1.1.1\nb\n2.2.2.2\n", {{u"a"_s, u"1.1.1.1"_s, {}}, {u"b"_s, u"2.2.2.2"_s, {}}}},
        // The last address has no line break: its pair is dropped.
        {"a\r\n1.1.1.1\r\nb\r\n2.2.2.2", {{u"a"_s, u"1.1.1.1"_s, {}}}},
        // A name without its address is dropped too.
        {"a\r\n1.1.1.1\r\nb\r\n", {{u"a"_s, u"1.1.1.1"_s, {}}}},
        // Empty lines are taken as they are, CR LF and LF mixed.
        {"\r\nhost\n\n\r\n", {{u""_s, u"host"_s, {}}, {u""_s, u""_s, {}}}},
        // A CR inside a line is part of it.
        {"x\ry\n1.2.3.4\n", {{u"x\ry"_s, u"1.2.3.4"_s, {}}}},
    };
    for (const ListCase &c : cases)
        EXPECT_EQ(parsePingList(QByteArray(c.file)), c.hosts) << c.file;
}

TEST(PingList, NamesAreCodePage1251AndListsAreNotCut)
{
    QByteArray file = toCp1251(u"Сервер\r\nya.ru\r\n");
    const QByteArray longName(300, 'n');
    // The list gets 25 pairs, each with a 300-byte name, after the first pair, so 26 hosts are
    // expected: neither the number of hosts nor the length of a name is cut.
    for (int i = 0; i < 25; ++i)
        file += longName + "\r\n10.0.0." + QByteArray::number(i) + "\r\n";
    const QList<PingHost> hosts = parsePingList(file);
    ASSERT_EQ(hosts.size(), 26);
    EXPECT_EQ(hosts[0].name, QStringLiteral("Сервер"));
    EXPECT_EQ(hosts[25].name.size(), 300);
    EXPECT_EQ(hosts[25].address, QStringLiteral("10.0.0.24"));
}

TEST(PingList, ResultsFileLayout)
{
    const QList<PingHost> hosts = {{u"Шлюз"_s, u"10.0.0.1"_s, u"(12/15/13) (5/5)"_s},
                                   {u"b"_s, u"host.lan"_s, u"OFFLINE!"_s}};
    // The layout is the stamp line, then a dashed separator, then three labelled lines for each
    // host followed by another separator. Lines end with LF only and the whole text is encoded in
    // code page 1251.
    const QByteArray expected = toCp1251(u"14.12.2026 10:00:00\n"
                                         u"--------------------\n"
                                         u"Имя  : Шлюз\n"
                                         u"Адрес: 10.0.0.1\n"
                                         u"Итог : (12/15/13) (5/5)\n"
                                         u"--------------------\n"
                                         u"Имя  : b\n"
                                         u"Адрес: host.lan\n"
                                         u"Итог : OFFLINE!\n"
                                         u"--------------------\n");
    EXPECT_EQ(pingResultsFileBytes(QStringLiteral("14.12.2026 10:00:00"), hosts), expected);
    // An empty host list still produces the stamp and one separator.
    EXPECT_EQ(pingResultsFileBytes(QStringLiteral("t"), {}),
              QByteArray("t\n--------------------\n"));
}

} // namespace
