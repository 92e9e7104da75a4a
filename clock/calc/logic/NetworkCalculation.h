#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace vremix::calc {

// What the network calculator shows for an IPv4 address and a mask, given
// dotted or as a prefix length; or the message that refuses them.
struct NetworkCalculation
{
    QString error; // empty when the fields below are filled

    QString address;     // as typed
    QString addressBits; // 32 binary digits
    QString mask;        // dotted
    QString prefix;      // the number of leading one bits
    QString maskBits;
    QString inverseMask;
    QString networkClass; // A to E by the leading bits
    QString count;        // 2^(32 - prefix), up to 4294967296
    QString first;        // the network address
    QString last;         // the broadcast address
};

NetworkCalculation calculateNetwork(const QString &address, const QString &mask);

// Four numbers 0..255 separated by dots, each read as the platform reads an
// integer.
std::optional<std::uint32_t> parseIPv4(QStringView text);
QString dottedAddress(std::uint32_t value);
QString ipMessage(const QString &text);
QString invalidMaskMessage();

} // namespace vremix::calc
