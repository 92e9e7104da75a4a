// The network calculator's arithmetic on IPv4 addresses and masks.
#include "clock/calc/logic/NetworkCalculation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::calc;

namespace {

// One line of what the window would show, or its error message.
QString shown(const NetworkCalculation &r)
{
    // An error hides every other field, so the window shows the message alone.
    if (!r.error.isEmpty())
        return r.error;
    return QStringLiteral("mask %1/%2 inverse %3 class %4 count %5 first %6 last %7")
        .arg(r.mask, r.prefix, r.inverseMask, r.networkClass, r.count, r.first, r.last);
}

} // namespace

TEST(NetworkCalculation, Networks)
{
    // The class follows the first byte whatever the mask: up to 127 is A, 128 to 191 B, 192 to 223
    // C, 224 to 239 D, and the rest E.
    const struct
    {
        QString address;
        // A mask whose ones are not contiguous from the left, or a prefix outside 0 to 32, gives
        // the mask message. A mask without dots that is no integer gives the integer message
        // quoting it, even when empty. A dotted mask that is not an address gives the address
        // message.
        QString mask;
        QString shown;
    } cases[] = {
        {QStringLiteral("192.168.1.10"), QStringLiteral("255.255.255.0"),
         QStringLiteral("mask 255.255.255.0/24 inverse 0.0.0.255 class C count 256 "
                        "first 192.168.1.0 last 192.168.1.255")},
        {QStringLiteral("10.1.2.3"), QStringLiteral("8"),
         QStringLiteral("mask 255.0.0.0/8 inverse 0.255.255.255 class A count 16777216 "
                        "first 10.0.0.0 last 10.255.255.255")},
        {QStringLiteral("172.16.5.4"), QStringLiteral("255.255.240.0"),
         QStringLiteral("mask 255.255.240.0/20 inverse 0.0.15.255 class B count 4096 "
                        "first 172.16.0.0 last 172.16.15.255")},
        {QStringLiteral("8.8.4.4"), QStringLiteral("32"),
         QStringLiteral("mask 255.255.255.255/32 inverse 0.0.0.0 class A count 1 "
                        "first 8.8.4.4 last 8.8.4.4")},
        {QStringLiteral("8.8.4.4"), QStringLiteral("255.255.255.255"),
         QStringLiteral("mask 255.255.255.255/32 inverse 0.0.0.0 class A count 1 "
                        "first 8.8.4.4 last 8.8.4.4")},
        // Counts beyond a signed 32-bit number.
        {QStringLiteral("10.1.2.3"), QStringLiteral("0"),
         QStringLiteral("mask 0.0.0.0/0 inverse 255.255.255.255 class A count 4294967296 "
                        "first 0.0.0.0 last 255.255.255.255")},
        {QStringLiteral("200.1.2.3"), QStringLiteral("0.0.0.0"),
         QStringLiteral("mask 0.0.0.0/0 inverse 255.255.255.255 class C count 4294967296 "
                        "first 0.0.0.0 last 255.255.255.255")},
        {QStringLiteral("200.1.2.3"), QStringLiteral("1"),
         QStringLiteral("mask 128.0.0.0/1 inverse 127.255.255.255 class C count 2147483648 "
                        "first 128.0.0.0 last 255.255.255.255")},
        {QStringLiteral("10.0.0.7"), QStringLiteral("255.255.255.254"),
         QStringLiteral("mask 255.255.255.254/31 inverse 0.0.0.1 class A count 2 "
                        "first 10.0.0.6 last 10.0.0.7")},
        // The class by the leading bits.
        {QStringLiteral("127.255.255.255"), QStringLiteral("32"),
         QStringLiteral("mask 255.255.255.255/32 inverse 0.0.0.0 class A count 1 "
                        "first 127.255.255.255 last 127.255.255.255")},
        {QStringLiteral("191.0.0.1"), QStringLiteral("16"),
         QStringLiteral("mask 255.255.0.0/16 inverse 0.0.255.255 class B count 65536 "
                        "first 191.0.0.0 last 191.0.255.255")},
        {QStringLiteral("223.1.1.1"), QStringLiteral("24"),
         QStringLiteral("mask 255.255.255.0/24 inverse 0.0.0.255 class C count 256 "
                        "first 223.1.1.0 last 223.1.1.255")},
        {QStringLiteral("224.0.0.1"), QStringLiteral("4"),
         QStringLiteral("mask 240.0.0.0/4 inverse 15.255.255.255 class D count 268435456 "
                        "first 224.0.0.0 last 239.255.255.255")},
        {QStringLiteral("240.0.0.1"), QStringLiteral("4"),
         QStringLiteral("mask 240.0.0.0/4 inverse 15.255.255.255 class E count 268435456 "
                        "first 240.0.0.0 last 255.255.255.255")},
        // Refusals.
        {QStringLiteral("192.168.1.10"), QStringLiteral("255.0.255.0"),
         QStringLiteral("Invalid network mask.")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("0.255.255.255"),
         QStringLiteral("Invalid network mask.")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("33"),
         QStringLiteral("Invalid network mask.")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("-1"),
         QStringLiteral("Invalid network mask.")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("24a"),
         QStringLiteral("'24a' is not a valid integer value")},
        {QStringLiteral("192.168.1.10"), QString(),
         QStringLiteral("'' is not a valid integer value")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("255.255.255"),
         QStringLiteral("The string 255.255.255 does not translate into a valid IP.")},
        {QStringLiteral("300.1.1.1"), QStringLiteral("24"),
         QStringLiteral("The string 300.1.1.1 does not translate into a valid IP.")},
        // The address is read before the mask.
        {QStringLiteral("1.2.3"), QStringLiteral("99"),
         QStringLiteral("The string 1.2.3 does not translate into a valid IP.")},
    };
    // The address and mask streamed on failure name the case, since several cases share an
    // address.
    for (const auto &c : cases)
        EXPECT_EQ(shown(calculateNetwork(c.address, c.mask)), c.shown)
            << c.address.toStdString() << ' ' << c.mask.toStdString();
}

TEST(NetworkCalculation, AddressesAndMasksInBinary)
{
    // addressBits and maskBits have 32 characters, most significant bit first: 192 gives the
    // leading 11000000, and the /24 mask gives 24 ones and then 8 zeros.
    const NetworkCalculation r =
        calculateNetwork(QStringLiteral("192.168.1.10"), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(r.address, QStringLiteral("192.168.1.10"));
    EXPECT_EQ(r.addressBits, QStringLiteral("11000000101010000000000100001010"));
    EXPECT_EQ(r.maskBits, QStringLiteral("11111111111111111111111100000000"));
    const NetworkCalculation all =
        calculateNetwork(QStringLiteral("1.2.3.4"), QStringLiteral("32"));
    EXPECT_EQ(all.maskBits, QString(32, u'1'));
    EXPECT_EQ(all.addressBits, QStringLiteral("00000001000000100000001100000100"));
}

TEST(NetworkCalculation, DottedAddresses)
{
    // parseIPv4 takes exactly four decimal parts, each 0 to 255 with no sign, and nothing around
    // them. A missing, extra, empty or non-numeric part, or a trailing dot or space, gives no
    // value.
    const struct
    {
        QString text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {QStringLiteral("0.0.0.0"), 0u},
        {QStringLiteral("255.255.255.255"), 0xFFFFFFFFu},
        {QStringLiteral("192.168.001.010"), 0xC0A8010Au}, // leading zeros are decimal
        {QStringLiteral("1.2.3.256"), std::nullopt},
        {QStringLiteral("1.2.3.-1"), std::nullopt},
        {QStringLiteral("1.2.3"), std::nullopt},
        {QStringLiteral("1.2.3.4.5"), std::nullopt},
        {QStringLiteral("1..3.4"), std::nullopt},
        {QStringLiteral("1.2.3.4."), std::nullopt},
        {QStringLiteral("1.2.3.x"), std::nullopt},
        {QStringLiteral("1.2.3.4 "), std::nullopt},
        {QString(), std::nullopt},
    };
    // An optional compares equal only when both are empty or both hold the same number, so a
    // rejected text must give nullopt, not 0.
    for (const auto &c : cases)
        EXPECT_EQ(parseIPv4(c.text), c.value) << c.text.toStdString();
}
