// Code page 1251 both ways and the XXE codec.
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/Xxe.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes = bytesOf(data, size);

    // Every byte stands for one character and comes back.
    const QString decoded = fromCp1251(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(toCp1251(decoded) == bytes);

    // Any UTF-16, surrogates included: one byte a code unit.
    const QString text = utf16Of(data, size);
    const QByteArray encoded = toCp1251(text);
    FUZZ_CHECK(encoded.size() == text.size());

    // XXE: what fits is encoded and decodes to what code page 1251 keeps.
    for (const QString &value : {text, decoded}) {
        const std::optional<QString> xxe = xxeEncode(value);
        FUZZ_CHECK(xxe.has_value() == (toCp1251(value).size() <= 63));
        if (xxe) {
            FUZZ_CHECK(xxeDecode(*xxe) == fromCp1251(toCp1251(value)));
            // What the encoder writes is today's form by the strict rule.
            FUZZ_CHECK(xxeIsStrict(*xxe));
            FUZZ_CHECK(CredentialCodec::isTodaysForm(*xxe, false));
        }
    }

    // Decoding any text: what decodes encodes again to something that
    // decodes to the same.
    for (const QString &input : {QString::fromLatin1(bytes), text}) {
        const std::optional<QString> plain = xxeDecode(input);
        // Strict is a narrowing of what decodes at all.
        if (xxeIsStrict(input))
            FUZZ_CHECK(plain.has_value());
        if (!plain)
            continue;
        const std::optional<QString> again = xxeEncode(*plain);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(xxeDecode(*again) == plain);
    }

    // The credential reader: a value or a message naming the field, never both.
    const CredentialCodec codec(nullptr);
    const QString field = QStringLiteral("Пароль");
    for (const QString &input :
         {QString::fromLatin1(bytes), text,
          QString(CredentialCodec::kPasswordMarker + QString::fromLatin1(bytes))}) {
        const CredentialCodec::Result r = codec.readPassword(input, field);
        FUZZ_CHECK(r.value.has_value() == r.error.isEmpty());
        if (!r)
            FUZZ_CHECK(r.error.contains(field));
        FUZZ_CHECK(r.value == xxeDecode(input));
    }
    return 0;
}
