#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/stored_value.h"

namespace tarimetar {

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
