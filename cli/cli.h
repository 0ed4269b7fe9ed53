#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Pieces shared by the subcommands of tarimetar-cli.
namespace tarimetar::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the input is well formed but cannot be answered
inline constexpr int kExitUsage = 2;    // bad command line

// A command line the command cannot accept; main prints it with the usage hint.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Io {
  std::ostream& out;
  std::ostream& err;
};

// One subcommand: its arguments are everything after its name.
struct Command {
  std::string_view name;
  std::string_view summary;
  int (*run)(const std::vector<std::string>& args, Io& io);
};

}  // namespace tarimetar::cli
