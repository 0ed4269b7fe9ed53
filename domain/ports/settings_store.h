#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarimetar {

// A value under the counter's settings key, with its kind (as a registry
// value has one): 32-bit integer, text, or raw bytes.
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

// The one settings key shared by both programs. Writes that fail are
// swallowed by the implementation.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<StoredValue> Read(std::string_view name) const = 0;
  virtual void Write(std::string_view name, const StoredValue& value) = 0;
  virtual void Remove(std::string_view name) = 0;
};

}  // namespace tarimetar
