#pragma once

#include <QStringView>

namespace vremix::organizer {

// The organizer's per-user files: each is the profile prefix followed by
// one of these literals (the leading blank belongs to the name).
namespace files {
inline constexpr QStringView kEvents = u" Dat.ini";
inline constexpr QStringView kDiary = u" Diary.ini";
inline constexpr QStringView kSecretPage = u" zapisiS.txt";
// The clear text an older release kept beside the secret page while it
// opened or saved it; it is still removed when the notebook closes.
inline constexpr QStringView kSecretClearText = u" zapisiS.tmp";
} // namespace files

} // namespace vremix::organizer
