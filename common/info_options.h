#pragma once

#include <optional>
#include <ostream>
#include <string_view>

// The two options every program answers without starting its window, so
// that they also work without a display: --help and --version.
namespace tarimetar {

struct ProgramInfo {
  std::string_view name;   // as typed, e.g. "trstat"
  std::string_view usage;  // the text after "Usage: ", one or more lines
};

// When the first argument is --help/-h or --version/-V, prints the answer to
// out and returns the exit code (0); otherwise nothing is printed and the
// program goes on. An unknown option starting with "--" is not handled here:
// the program decides what its arguments mean.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& program,
                                    std::ostream& out);

}  // namespace tarimetar
