// Any bytes as a registry export: reading must not crash, and whatever was
// read must be written in a form that reads back whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/registry_export.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRoundTrip(const tarimetar::RegistryExport& parsed) {
  using namespace tarimetar;
  const RegistryExport again =
      ParseRegistryExport(FormatRegistryExport(parsed.entries), RegistryTextEncoding::Utf8);
  Require(again.badLines.empty());
  Require(again.entries.size() == parsed.entries.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarimetar;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(ParseRegistryExport(bytes, RegistryTextEncoding::Detect));
  CheckRoundTrip(ParseRegistryExport(bytes, RegistryTextEncoding::Utf8));
  return 0;
}
