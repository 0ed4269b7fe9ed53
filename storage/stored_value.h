#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarimetar {

// A stored setting with its kind, as a registry value has one: 32-bit
// integer, text, or raw bytes.
struct StoredValue {
  enum class Kind { Dword, Text, Binary };
  Kind kind = Kind::Dword;
  std::uint32_t dword = 0;
  std::string text;  // UTF-8
  std::vector<std::uint8_t> bytes;

  static StoredValue Dword(std::uint32_t value);
  static StoredValue Text(std::string value);
  static StoredValue Binary(std::vector<std::uint8_t> value);
};

}  // namespace tarimetar
