// tarimetar-cli: the counter's domain core on the command line. It links only
// the core libraries, so it also proves that they need no Qt.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/dialup.h"
#include "cli/log_commands.h"
#include "cli/reprice.h"

namespace tarimetar::cli {
namespace {

// The command table. Its order is the order of the usage listing and of the linear name search in
// FindCommand.
constexpr Command kCommands[] = {
    {"charge", "impulses, cost and progress of one call with a built-in type", RunCharge},
    {"import-reg", "import settings from a registry export", RunImportReg},
    {"report", "the connection log by month with totals, as veze.txt", RunLogReport},
    {"export", "every logged connection as CSV or JSON", RunLogExport},
    {"dialup", "dial-up entries and active connections as detection sees them", RunDialup},
    {"status", "the connection logger: log files, journals, connections waiting", RunStatus},
    {"reprice", "the logged connections charged again under every plan", RunReprice},
    {"stats", "the statistics viewer's figures by type, weekday, day or hour", RunStats},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: tarimetar-cli COMMAND [OPTIONS]\n"
         "       tarimetar-cli COMMAND --help\n"
         "\n"
         "Commands:\n";
  for (const Command& command : Commands()) {
    // Names are padded to a 12-column field. "charge" (6 letters) gets 6 spaces and "import-reg"
    // (10) gets 2. A name of 12 or more letters still gets one space, so it never touches its
    // summary.
    const std::size_t pad = command.name.size() < 12 ? 12 - command.name.size() : 1;
    out << "  " << command.name << std::string(pad, ' ') << command.summary << '\n';
  }
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// No arguments prints usage to standard error and returns kExitUsage. A help word prints usage to
// standard output and returns kExitOk. Otherwise the first argument picks the command, which
// receives all the remaining arguments.
int Dispatch(const std::vector<std::string>& args, Io& io) {
  if (args.empty()) {
    PrintUsage(io.err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(io.out);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    io.err << "tarimetar-cli: unknown command \"" << args[0] << "\"\n\n";
    PrintUsage(io.err);
    return kExitUsage;
  }
  // Only UsageError is caught here. It becomes a message naming the command plus a hint to run its
  // --help, and the result is kExitUsage. Any other exception propagates out of Dispatch.
  try {
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()), io);
  } catch (const UsageError& error) {
    io.err << "tarimetar-cli " << command->name << ": " << error.what() << '\n'
           << "Run 'tarimetar-cli " << command->name << " --help' for usage.\n";
    return kExitUsage;
  }
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

}  // namespace tarimetar::cli

int main(int argc, char** argv) {
  // argv[0], the program's own name, is left out, so args[0] is the command name.
  const std::vector<std::string> args(argv + 1, argv + argc);
  tarimetar::cli::Io io{std::cout, std::cerr};
  return tarimetar::cli::Dispatch(args, io);
}
