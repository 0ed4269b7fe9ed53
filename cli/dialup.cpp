// tarimetar-cli dialup: what connection detection sees of the system's
// dial-up entries and active connections.
#include <string>

#include "cli/dialup.h"
#include "domain/dialup/dialup_entries.h"
#include "platform/linux/pppd_dialup.h"
#include "platform/linux/pppd/root.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli dialup entries\n"
    "       tarimetar-cli dialup status\n"
    "\n"
    "entries: one line per dial-up entry (/etc/ppp/peers), in the entries' order:\n"
    "  NAME<TAB>DIGITS<TAB>WORKDAY<TAB>WEEKEND\n"
    "  the digits of the number the entry dials (empty when none) and the\n"
    "  workday and weekend connection-type indexes the access-number table\n"
    "  gives them (0-based, -1 when none).\n"
    "status: one line per active connection (running pppd), in detection order:\n"
    "  NAME<TAB>STATE<TAB>DEVICE<TAB>IP<TAB>SPEED\n"
    "  STATE below 5 dialing, 5 authentication, 8192 connected; SPEED in bit/s.\n"
    "A tab, newline or backslash inside a field is written as \\t, \\n, \\\\.\n"
    "The system is read under $TARIMETAR_SYSROOT when it is set.\n";

// Each character is mapped on its own, with a backslash doubled, so a real tab and a literal
// backslash followed by t come out different ("\t" versus "\\t"). Without this, a tab in a name
// would shift the columns of the line.
std::string Field(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\\') {
      escaped += "\\\\";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int PrintEntries(Io& io) {
  PppdDialupEntries entries(PppdRoot::FromEnvironment());
  for (const std::string& name : entries.EnumerateEntries()) {
    std::string error;
    // An error is reported on the error stream but does not skip the entry; its line is still
    // printed with whatever digits came back. The digits are written without Field escaping.
    const std::string digits = GetEntryPhoneNumber(entries, name, &error);
    if (!error.empty()) io.err << "tarimetar-cli dialup: " << error << '\n';
    // The indexes come from the digits alone, so an entry with empty digits still gets a line,
    // with whatever TarifIndexesForNumber returns for an empty number.
    const TarifIndexes indexes = TarifIndexesForNumber(digits);
    io.out << Field(name) << '\t' << digits << '\t' << indexes.workday << '\t'
           << indexes.weekend << '\n';
  }
  return kExitOk;
}

// The speed of the links whose modem has connected (state 5 and later).
std::int64_t ConnectedSpeed(const std::vector<DialupLink>& links) {
  std::int64_t speed = 0;
  for (const DialupLink& link : links) {
    if (link.state >= kDialupAuthenticate && link.state != kDialupDisconnected) {
      speed += link.connectSpeed;
    }
  }
  return speed;
}

int PrintStatus(Io& io) {
  PppdDialupConnections connections(PppdRoot::FromEnvironment());
  // If Enumerate gives no value, it is treated as an empty list: nothing is printed and the exit
  // status is still 0.
  for (const DialupConnection& connection : connections.Enumerate().value_or(
           std::vector<DialupConnection>{})) {
    const std::optional<int> state = connections.State(connection.handle);
    const auto links = connections.Links(connection.handle);
    // Both the state and the links must be read; if either is missing, the connection is left out
    // of the output entirely.
    if (!state || !links) continue;  // ended while being read
    io.out << Field(connection.entryName) << '\t' << *state << '\t'
           << Field(connection.deviceName) << '\t'
           << Field(connections.IpAddress(connection.handle)) << '\t' << ConnectedSpeed(*links)
           << '\n';
  }
  return kExitOk;
}

}  // namespace

// The command takes exactly one argument; "--help" and "-h" are only recognised when they are that
// argument. Any other count, or an unknown word, throws a UsageError for the caller to report.
int RunDialup(const std::vector<std::string>& args, Io& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage;
    return kExitOk;
  }
  if (args.size() != 1) throw UsageError("expected one of: entries, status");
  if (args[0] == "entries") return PrintEntries(io);
  if (args[0] == "status") return PrintStatus(io);
  throw UsageError("unknown dialup command \"" + args[0] + "\" (entries or status)");
}

}  // namespace tarimetar::cli
