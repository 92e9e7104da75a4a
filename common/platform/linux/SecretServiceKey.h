#pragma once

#include <optional>
#include <string>

namespace vremix::secretservice {

// The key of the password form in the user's Secret Service (a keyring).
// nullopt when no Secret Service answers or it holds no key; `answered` tells
// the two apart.
std::optional<std::string> lookupKey(bool &answered);
bool storeKey(const std::string &hexKey);

} // namespace vremix::secretservice
