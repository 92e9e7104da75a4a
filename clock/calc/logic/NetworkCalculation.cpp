#include "clock/calc/logic/NetworkCalculation.h"

#include "common/NumberText.h"

namespace vremix::calc {
namespace {

QString bitsOf(std::uint32_t value)
{
    return QString::number(value, 2).rightJustified(32, u'0');
}

QString classOf(std::uint32_t address)
{
    // The class follows the leading bits: 0 is A, 10 is B, 110 is C, 1110 is D, and four ones are
    // E; 192 begins with 110, so it is C.
    if (!(address & 0x80000000u))
        return QStringLiteral("A");
    if (!(address & 0x40000000u))
        return QStringLiteral("B");
    if (!(address & 0x20000000u))
        return QStringLiteral("C");
    if (!(address & 0x10000000u))
        return QStringLiteral("D");
    return QStringLiteral("E");
}

std::uint32_t maskOfPrefix(int n)
{
    // Prefix 0 is set apart because shifting a 32-bit value by 32 is undefined; 24 gives
    // 0xFFFFFF00.
    return n == 0 ? 0u : ~std::uint32_t(0) << (32 - n);
}

} // namespace

QString ipMessage(const QString &text)
{
    return QStringLiteral("The string %1 does not translate into a valid IP.").arg(text);
}

QString invalidMaskMessage()
{
    return QStringLiteral("Invalid network mask.");
}

std::optional<std::uint32_t> parseIPv4(QStringView text)
{
    std::uint32_t value = 0;
    int parts = 0;
    for (QStringView part : text.tokenize(u'.')) {
        // More than four parts fails at once, and fewer than four fails after the loop, so "1.2.3"
        // is refused.
        if (++parts > 4)
            return std::nullopt;
        const std::optional<int> octet = tryStrToInt(part);
        if (!octet || *octet < 0 || *octet > 255)
            return std::nullopt;
        value = value << 8 | std::uint32_t(*octet);
    }
    if (parts != 4)
        return std::nullopt;
    return value;
}

QString dottedAddress(std::uint32_t value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg(value >> 16 & 0xFF)
        .arg(value >> 8 & 0xFF)
        .arg(value & 0xFF);
}

NetworkCalculation calculateNetwork(const QString &addressText, const QString &maskText)
{
    NetworkCalculation out;
    const std::optional<std::uint32_t> address = parseIPv4(addressText);
    if (!address) {
        out.error = ipMessage(addressText);
        return out;
    }

    std::uint32_t mask = 0;
    int prefix = 0;
    if (maskText.contains(u'.')) {
        const std::optional<std::uint32_t> dotted = parseIPv4(maskText);
        if (!dotted) {
            out.error = ipMessage(maskText);
            return out;
        }
        mask = *dotted;
        while (prefix < 32 && (mask & (0x80000000u >> prefix)))
            ++prefix;
        // After the leading ones only zeros may follow.
        if (mask != maskOfPrefix(prefix)) {
            out.error = invalidMaskMessage();
            return out;
        }
    } else {
        const std::optional<int> n = tryStrToInt(maskText);
        if (!n) {
            out.error = invalidIntegerMessage(maskText);
            return out;
        }
        // A prefix beyond 0..32 is no mask at all, not a shift to wrap.
        if (*n < 0 || *n > 32) {
            out.error = invalidMaskMessage();
            return out;
        }
        prefix = *n;
        mask = maskOfPrefix(prefix);
    }

    // 2^32 for /0 does not fit 32 bits.
    const std::uint64_t count = std::uint64_t(1) << (32 - prefix);
    const std::uint32_t first = *address & mask;
    out.address = addressText;
    out.count = QString::number(count);
    out.first = dottedAddress(first);
    // first + count is computed in 64 bits, so /0 gives 0 + 2^32 - 1, which narrows to
    // 255.255.255.255.
    out.last = dottedAddress(std::uint32_t(first + count - 1));
    out.addressBits = bitsOf(*address);
    out.mask = dottedAddress(mask);
    out.maskBits = bitsOf(mask);
    // Read back from the mask's binary text: where its first "0" stands.
    const qsizetype zero = out.maskBits.indexOf(u'0');
    // An all-ones mask has no "0" and yields 32.
    out.prefix = QString::number(zero < 0 ? 32 : zero);
    out.networkClass = classOf(*address);
    out.inverseMask = dottedAddress(~mask);
    return out;
}

} // namespace vremix::calc
