#include "common/Xxe.h"

#include "common/Cp1251.h"

#include <QByteArray>

#include <algorithm>

namespace vremix {
namespace {

constexpr char kAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char16_t kFill = u'^';
// The length is a single alphabet character.
constexpr int kMaxBytes = 63;

// Index in the alphabet, -1 for anything else (the fill included).
int sixBits(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'+')
        return 0;
    if (u == u'-')
        return 1;
    if (u >= u'0' && u <= u'9')
        return 2 + (u - u'0');
    if (u >= u'A' && u <= u'Z')
        return 12 + (u - u'A');
    if (u >= u'a' && u <= u'z')
        return 38 + (u - u'a');
    return -1;
}

} // namespace

std::optional<QString> xxeEncode(QStringView text)
{
    const QByteArray bytes = toCp1251(text);
    const int count = int(bytes.size());
    if (count > kMaxBytes)
        return std::nullopt;

    QString out;
    out.reserve(1 + (count + 2) / 3 * 4);
    out += QLatin1Char(kAlphabet[count]);
    for (int i = 0; i < count; i += 3) {
        const int have = std::min(3, count - i);
        // Missing bytes of the last group count as zero bits.
        const unsigned b0 = static_cast<unsigned char>(bytes[i]);
        const unsigned b1 = have > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        const unsigned b2 = have > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0u;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        // One character per byte plus one; the rest of the four is fill.
        for (int k = 0; k < 4; ++k) {
            if (k <= have)
                out += QLatin1Char(kAlphabet[(group >> (18 - 6 * k)) & 0x3F]);
            else
                out += QChar(kFill);
        }
    }
    return out;
}

std::optional<QString> xxeDecode(QStringView encoded)
{
    if (encoded.isEmpty())
        return std::nullopt;
    int count = sixBits(encoded[0]);
    if (count < 0)
        return std::nullopt;
    const QStringView body = encoded.mid(1);
    qsizetype groups = (count + 2) / 3;
    if (body.size() != groups * 4) {
        // A length character that claims more than the groups hold (the
        // placeholder "7nLNv" claims nine bytes in one group) keeps the bytes
        // the whole groups hold. Anything else is no encoding.
        if (body.isEmpty() || body.size() % 4 != 0 || body.size() > groups * 4)
            return std::nullopt;
        groups = body.size() / 4;
        count = int(groups * 3);
    }

    QByteArray bytes;
    bytes.reserve(groups * 3);
    for (qsizetype g = 0; g < groups; ++g) {
        const int have = int(std::min<qsizetype>(3, count - g * 3));
        unsigned group = 0;
        for (int k = 0; k < 4; ++k) {
            const QChar c = body[g * 4 + k];
            int v = sixBits(c);
            if (v < 0) {
                // The fill may stand only where no byte bits are carried.
                if (c != QChar(kFill) || k <= have)
                    return std::nullopt;
                v = 0;
            }
            group = (group << 6) | unsigned(v);
        }
        for (int k = 0; k < have; ++k)
            bytes.append(char((group >> (16 - 8 * k)) & 0xFF));
    }
    return fromCp1251(bytes);
}

bool xxeIsStrict(QStringView encoded)
{
    if (encoded.isEmpty())
        return false;
    const int count = sixBits(encoded[0]);
    if (count < 0 || encoded.size() - 1 != (count + 2) / 3 * 4)
        return false;
    // The exact length leaves the lenient path out: a valid decode is strict.
    return xxeDecode(encoded).has_value();
}

} // namespace vremix
