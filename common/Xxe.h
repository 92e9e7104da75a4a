#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vremix {

// The text form of the credential codec: the value's code page 1251 bytes
// XX-encoded as one line: a length character from the XXencode alphabet, four
// characters per three bytes, the last incomplete group filled with "^".
// At most 63 bytes fit the length character.
std::optional<QString> xxeEncode(QStringView text);
// nullopt for text that is not a valid encoding. A length character that
// claims more bytes than the groups hold gives the bytes of the groups, so
// the placeholder "7nLNv" reads as the three bytes CD 76 7B.
std::optional<QString> xxeDecode(QStringView encoded);
// True only for what xxeEncode writes: the length character matches the
// groups exactly and the fill stands where no bits are carried.
bool xxeIsStrict(QStringView encoded);

} // namespace vremix
