#include "common/crypto/LockBoxKey.h"

#include <algorithm>

namespace vremix {
namespace {

// The first 2048 bits of the fraction of pi: LMD's starting digest, and in
// its first 72 bytes Blowfish's initial P-array.
constexpr std::uint8_t kPi[256] = {
    0x24, 0x3f, 0x6a, 0x88, 0x85, 0xa3, 0x08, 0xd3, 0x13, 0x19, 0x8a, 0x2e, 0x03, 0x70, 0x73, 0x44,
    0xa4, 0x09, 0x38, 0x22, 0x29, 0x9f, 0x31, 0xd0, 0x08, 0x2e, 0xfa, 0x98, 0xec, 0x4e, 0x6c, 0x89,
    0x45, 0x28, 0x21, 0xe6, 0x38, 0xd0, 0x13, 0x77, 0xbe, 0x54, 0x66, 0xcf, 0x34, 0xe9, 0x0c, 0x6c,
    0xc0, 0xac, 0x29, 0xb7, 0xc9, 0x7c, 0x50, 0xdd, 0x3f, 0x84, 0xd5, 0xb5, 0xb5, 0x47, 0x09, 0x17,
    0x92, 0x16, 0xd5, 0xd9, 0x89, 0x79, 0xfb, 0x1b, 0xd1, 0x31, 0x0b, 0xa6, 0x98, 0xdf, 0xb5, 0xac,
    0x2f, 0xfd, 0x72, 0xdb, 0xd0, 0x1a, 0xdf, 0xb7, 0xb8, 0xe1, 0xaf, 0xed, 0x6a, 0x26, 0x7e, 0x96,
    0xba, 0x7c, 0x90, 0x45, 0xf1, 0x2c, 0x7f, 0x99, 0x24, 0xa1, 0x99, 0x47, 0xb3, 0x91, 0x6c, 0xf7,
    0x08, 0x01, 0xf2, 0xe2, 0x85, 0x8e, 0xfc, 0x16, 0x63, 0x69, 0x20, 0xd8, 0x71, 0x57, 0x4e, 0x69,
    0xa4, 0x58, 0xfe, 0xa3, 0xf4, 0x93, 0x3d, 0x7e, 0x0d, 0x95, 0x74, 0x8f, 0x72, 0x8e, 0xb6, 0x58,
    0x71, 0x8b, 0xcd, 0x58, 0x82, 0x15, 0x4a, 0xee, 0x7b, 0x54, 0xa4, 0x1d, 0xc2, 0x5a, 0x59, 0xb5,
    0x9c, 0x30, 0xd5, 0x39, 0x2a, 0xf2, 0x60, 0x13, 0xc5, 0xd1, 0xb0, 0x23, 0x28, 0x60, 0x85, 0xf0,
    0xca, 0x41, 0x79, 0x18, 0xb8, 0xdb, 0x38, 0xef, 0x8e, 0x79, 0xdc, 0xb0, 0x60, 0x3a, 0x18, 0x0e,
    0x6c, 0x9e, 0x0e, 0x8b, 0xb0, 0x1e, 0x8a, 0x3e, 0xd7, 0x15, 0x77, 0xc1, 0xbd, 0x31, 0x4b, 0x27,
    0x78, 0xaf, 0x2f, 0xda, 0x55, 0x60, 0x5c, 0x60, 0xe6, 0x55, 0x25, 0xf3, 0xaa, 0x55, 0xab, 0x94,
    0x57, 0x48, 0x98, 0x62, 0x63, 0xe8, 0x14, 0x40, 0x55, 0xca, 0x39, 0x6a, 0x2a, 0xab, 0x10, 0xb6,
    0xb4, 0xcc, 0x5c, 0x34, 0x11, 0x41, 0xe8, 0xce, 0xa1, 0x54, 0x86, 0xaf, 0x7c, 0x72, 0xe9, 0x93,
};

std::uint32_t littleEndian(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void putLittleEndian(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t bigEndian(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// LockBox's 128-bit mixing step. The seventh line shifts d, not c, as the
// original does.
void mix(std::uint32_t &a, std::uint32_t &b, std::uint32_t &c, std::uint32_t &d)
{
    a += d, d += a, a ^= a >> 7;
    b += a, a += b, b ^= b << 13;
    c += b, b += c, c ^= c >> 17;
    d += c, c += d, d ^= d << 9;
    a += d, d += a, a ^= a >> 3;
    b += a, a += b, b ^= b << 7;
    c += b, b += c, c ^= d >> 15;
    d += c, c += d, d ^= d << 11;
}

// The "LockBox block cipher" that stirs the digest at the end: 8 rounds,
// sub-keys spread from the 16-byte key with four salts.
class StirCipher
{
public:
    explicit StirCipher(const std::uint32_t key[4])
    {
        constexpr std::uint32_t kSalts[4] = {0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu};
        for (int i = 0; i < 4; ++i) {
            std::uint32_t a = key[0], b = kSalts[i], c = key[1], d = kSalts[i];
            std::uint32_t e = key[2], f = kSalts[i], g = key[3], h = kSalts[i];
            for (int r = 0; r < 8; ++r) {
                a ^= b << 11, d += a, b += c;
                b ^= c >> 2, e += b, c += d;
                c ^= d << 8, f += c, d += e;
                d ^= e >> 16, g += d, e += f;
                e ^= f << 10, h += e, f += g;
                f ^= g >> 4, a += f, g += h;
                g ^= h << 8, b += g, h += a;
                h ^= a >> 9, c += h, a += b;
            }
            const std::uint32_t words[8] = {a, b, c, d, e, f, g, h};
            std::copy(words, words + 8, m_subKeys + 8 * i);
        }
    }

    // One 16-byte block in place, read as four little-endian words.
    void encrypt(std::uint8_t *block) const
    {
        std::uint32_t right[2] = {littleEndian(block), littleEndian(block + 4)};
        std::uint32_t left[2] = {littleEndian(block + 8), littleEndian(block + 12)};
        for (int r = 0; r < kRounds; ++r) {
            std::uint32_t a = right[0], b = m_subKeys[2 * r], c = right[1],
                          d = m_subKeys[2 * r + 1];
            mix(a, b, c, d);
            std::swap(a, c);
            std::swap(b, d);
            mix(a, b, c, d);
            const std::uint32_t work[2] = {left[0] ^ a ^ b, left[1] ^ c ^ d};
            left[0] = right[0], left[1] = right[1];
            right[0] = work[0], right[1] = work[1];
        }
        putLittleEndian(block, left[0]);
        putLittleEndian(block + 4, left[1]);
        putLittleEndian(block + 8, right[0]);
        putLittleEndian(block + 12, right[1]);
    }

private:
    static constexpr int kRounds = 8;
    std::uint32_t m_subKeys[32];
};

class Digest
{
public:
    Digest() { std::copy(std::begin(kPi), std::end(kPi), m_digest); }

    void add(std::uint8_t byte)
    {
        m_digest[m_digestIndex] ^= byte;
        m_digestIndex = (m_digestIndex + 1) % int(sizeof m_digest);
        // Bytes go into the low half of the key, which is then mixed whole.
        std::uint8_t low[8];
        putLittleEndian(low, m_key[0]);
        putLittleEndian(low + 4, m_key[1]);
        low[m_keyIndex] ^= byte;
        m_key[0] = littleEndian(low);
        m_key[1] = littleEndian(low + 4);
        if (++m_keyIndex == 8) {
            std::uint32_t a = m_key[3], b = m_key[2], c = m_key[1], d = m_key[0];
            for (int r = 0; r < 4; ++r)
                mix(a, b, c, d);
            m_key[0] = a, m_key[1] = b, m_key[2] = c, m_key[3] = d;
            m_keyIndex = 0;
        }
    }

    QByteArray finish(int size)
    {
        // A 1 and then zeros up to the next mixing, always at least the 1.
        const int padding = 8 - m_keyIndex;
        for (int i = 0; i < padding; ++i)
            add(i == 0 ? 1 : 0);
        const StirCipher stir(m_key);
        for (std::size_t at = 0; at < sizeof m_digest; at += 16)
            stir.encrypt(m_digest + at);
        return QByteArray(reinterpret_cast<const char *>(m_digest),
                          std::clamp(size, 0, int(sizeof m_digest)));
    }

private:
    std::uint8_t m_digest[256];
    int m_digestIndex = 0;
    std::uint32_t m_key[4] = {0x55555555u, 0x55555555u, 0x55555555u, 0x55555555u};
    int m_keyIndex = 0;
};

} // namespace

QByteArray lockBoxDigest(QByteArrayView data, int size)
{
    Digest digest;
    for (const char byte : data)
        digest.add(std::uint8_t(byte));
    return digest.finish(size);
}

QByteArray lockBoxKey(BlockCipher c, QByteArrayView password)
{
    return lockBoxDigest(password, cipherKeySize(c));
}

std::array<std::uint8_t, 8> lockBoxBlowfishMask(QByteArrayView key)
{
    // The P-array: pi's words, each XORed with the next four key bytes (big
    // endian, the key repeating).
    std::uint32_t p[18];
    for (int i = 0; i < 18; ++i) {
        std::uint8_t word[4];
        for (int k = 0; k < 4; ++k)
            word[k] = key.isEmpty() ? 0 : std::uint8_t(key[(4 * i + k) % key.size()]);
        p[i] = bigEndian(kPi + 4 * i) ^ bigEndian(word);
    }
    // With the round function cancelled, one block "encryption" XORs the left
    // word with the even P entries and the right word with the odd ones.
    const auto evenOdd = [&p] {
        std::uint32_t even = 0, odd = 0;
        for (int i = 0; i < 18; i += 2)
            even ^= p[i], odd ^= p[i + 1];
        return std::pair{even, odd};
    };
    // The key schedule: a zero block encrypted again and again, each result
    // replacing the next two P entries (the S-boxes it then fills play no part).
    std::uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        const auto [even, odd] = evenOdd();
        left ^= even, right ^= odd;
        p[i] = left, p[i + 1] = right;
    }
    const auto [even, odd] = evenOdd();
    // LockBox reads the block as two little-endian words.
    std::array<std::uint8_t, 8> mask;
    putLittleEndian(mask.data(), even);
    putLittleEndian(mask.data() + 4, odd);
    return mask;
}

} // namespace vremix
