/*
 * Builds what a test passes to a spawned child. EnvironmentWith merges extra entries over environ,
 * and NullTerminated turns those strings into the char* array that posix_spawn expects.
 */
#include "tests/support/child_environment.h"

#include <string_view>

extern char** environ;

namespace tarimetar::testing {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An entry without '=' uses its whole text as the name. An extra entry replaces it only if it
    // starts with that name followed by '='.
    const std::string prefix = std::string(text.substr(0, text.find('='))) + "=";
    bool replaced = false;
    for (const std::string& e : extra) replaced = replaced || e.rfind(prefix, 0) == 0;
    if (!replaced) result.emplace_back(text);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace tarimetar::testing
