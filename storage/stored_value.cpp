/*
 * Factories for StoredValue that set the kind and fill only the matching field, leaving the other
 * fields at their defaults: 0, empty text and no bytes.
 */
#include "storage/stored_value.h"

#include <utility>

namespace tarimetar {

StoredValue StoredValue::Dword(std::uint32_t value) {
  StoredValue v;
  v.kind = Kind::Dword;
  v.dword = value;
  return v;
}

StoredValue StoredValue::Text(std::string value) {
  StoredValue v;
  v.kind = Kind::Text;
  v.text = std::move(value);
  return v;
}

StoredValue StoredValue::Binary(std::vector<std::uint8_t> value) {
  StoredValue v;
  v.kind = Kind::Binary;
  v.bytes = std::move(value);
  return v;
}

}  // namespace tarimetar
