#pragma once

#include <string>
#include <vector>

// What a test hands to posix_spawn for a child process.
namespace tarimetar::testing {

// The test's own environment with the "NAME=value" entries of extra added,
// each replacing the test's entry of the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra);

// Pointers to texts, ending in nullptr, as argv and envp want them; valid
// while texts lives unchanged.
std::vector<char*> NullTerminated(std::vector<std::string>& texts);

}  // namespace tarimetar::testing
