#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs the real tarimetar-cli (its path in TARIMETAR_CLI) as a process, the
// way a user or a script does, and collects what it printed.
namespace tarimetar::testing {

struct CliRun {
  int exitCode = -1;  // -1 when it could not be started or did not exit
  std::string out;
  std::string err;
};

// args follow the program name; extraEnvironment holds "NAME=value" entries
// added to (or replacing those of) the test's own environment.
CliRun RunCli(const std::vector<std::string>& args,
              const std::vector<std::string>& extraEnvironment = {});

// Splits a command line at spaces; single quotes group, as in a shell
// ("--dir='a b'" gives "--dir=a b").
std::vector<std::string> SplitArguments(std::string_view line);

}  // namespace tarimetar::testing
