// libFuzzer target for the language file reader: any bytes parse without a
// crash, every value comes out as valid UTF-8, and cutting a value for the
// library's answer buffer never splits a character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/codepage.h"
#include "libs/lang/lng_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = tarimetar::LngFile::Parse(bytes);
  for (const auto section : {tarimetar::kLngLanguageSection, tarimetar::kLngTextsSection}) {
    for (const auto& key : file.Keys(section)) {
      const std::string value = file.Value(section, key);
      if (!tarimetar::IsValidUtf8(value)) std::abort();
      if (!tarimetar::IsValidUtf8(tarimetar::Utf8Prefix(value, size % 64))) std::abort();
    }
  }
  return 0;
}
