#pragma once

#include <string>
#include <string_view>

// One value of a sectioned "key=value" text file (a language file), read
// the way the system's profile-file reader does it.
namespace tarimetar {

inline constexpr std::size_t kProfileValueMaxCharacters = 511;

// The value of key in [section] (names compared ignoring letter case), with
// one pair of enclosing double quotes removed and cut to 511 characters;
// fallback when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback);
// The same over the file's text.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view fallback);

}  // namespace tarimetar
