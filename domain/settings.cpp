/*
 * Stores bools and ints as Dword values, text as Text, and doubles as an eight-byte Binary value,
 * so each reader accepts only the kind its writer produces. Every function goes straight through
 * the SettingsStore with no caching.
 */
#include "domain/settings.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tarimetar {

bool ReadBoolSetting(const SettingsStore& store, std::string_view name, bool fallback) {
  const auto value = store.Read(name);
  if (!value || value->kind != StoredValue::Kind::Dword) return fallback;
  return value->dword != 0;
}

int ReadIntSetting(const SettingsStore& store, std::string_view name, int fallback) {
  const auto value = store.Read(name);
  if (!value || value->kind != StoredValue::Kind::Dword) return fallback;
  // Undoes WriteIntSetting's cast, so negative numbers round-trip: -1 is stored as 0xFFFFFFFF and
  // reads back as -1.
  return static_cast<int>(value->dword);
}

std::string ReadTextSetting(const SettingsStore& store, std::string_view name,
                            std::string_view fallback) {
  const auto value = store.Read(name);
  if (!value || value->kind != StoredValue::Kind::Text || value->text.empty()) {
    return std::string(fallback);
  }
  return value->text;
}

double ReadFloatSetting(const SettingsStore& store, std::string_view name, double fallback) {
  const auto value = store.Read(name);
  // A Binary value of any other length, such as one written elsewhere, is rejected rather than
  // read partly.
  if (!value || value->kind != StoredValue::Kind::Binary || value->bytes.size() != 8) return fallback;
  std::uint64_t bits = 0;
  // Rebuilds the bits least significant byte first, the same order WriteFloatSetting uses, so the
  // value does not depend on the host's byte order.
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{value->bytes[static_cast<std::size_t>(i)]} << (8 * i);
  const double number = std::bit_cast<double>(bits);
  return std::isfinite(number) ? number : fallback;
}

bool SettingExists(const SettingsStore& store, std::string_view name) {
  return store.Read(name).has_value();
}

void WriteBoolSetting(SettingsStore& store, std::string_view name, bool value) {
  // ReadBoolSetting treats any nonzero Dword as true, but this writes only 0 or 1.
  store.Write(name, StoredValue::Dword(value ? 1U : 0U));
}

void WriteIntSetting(SettingsStore& store, std::string_view name, int value) {
  store.Write(name, StoredValue::Dword(static_cast<std::uint32_t>(value)));
}

void WriteFloatSetting(SettingsStore& store, std::string_view name, double value) {
  // Eight bytes of the IEEE 754 double, least significant first.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::vector<std::uint8_t> bytes(8);
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  store.Write(name, StoredValue::Binary(std::move(bytes)));
}

void WriteTextSetting(SettingsStore& store, std::string_view name, std::string_view value) {
  store.Write(name, StoredValue::Text(std::string(value)));
}

}  // namespace tarimetar
