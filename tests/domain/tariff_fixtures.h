#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "storage/atomic_file.h"

// File helpers of the tariff-file and settings tests, and the tariff file of
// the 35 presets built independently of the writer (tests/data).
namespace tarimetar::testing {

inline std::string ReadAll(const std::filesystem::path& path) {
  return ReadFileBytes(path.string()).value_or("<missing>");
}

inline void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string DefaultTariffFixture() {
  const char* dir = std::getenv("TARIMETAR_TEST_DATA");
  return ReadAll(std::filesystem::path(dir ? dir : "tests/data") / "default35.trf");
}

}  // namespace tarimetar::testing
