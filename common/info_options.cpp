/*
 * Handles --help/-h and --version/-V when either is the first argument: it prints the answer to
 * the given stream and returns exit code 0. For any other first argument, or when there is none,
 * it returns nullopt and the caller continues. Only argv[1] is examined.
 */
#include "common/info_options.h"

#include "common/version.h"

namespace tarimetar {

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& program,
                                    std::ostream& out) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--version" || option == "-V") {
    out << program.name << ' ' << kVersion << '\n';
    return 0;
  }
  if (option == "--help" || option == "-h") {
    out << "Usage: " << program.usage << '\n'
        << "  -h, --help     print this help and exit\n"
        << "  -V, --version  print the version and exit\n";
    return 0;
  }
  return std::nullopt;
}

}  // namespace tarimetar
