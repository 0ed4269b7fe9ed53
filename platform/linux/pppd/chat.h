#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/pppd/root.h"

// What chat, run by pppd's "connect" option, dials and reports.
namespace tarimetar {

struct ChatCommand {
  std::optional<std::string> scriptFile;  // -f
  std::vector<std::string> script;        // the inline expect-send strings
  std::optional<std::string> phone;       // -T, replaces \T
  std::optional<std::string> phone2;      // -U, replaces \U
  std::optional<std::string> reportFile;  // -r
};

// The arguments of a chat command line; nullopt when argv does not run
// chat or its options are not chat's.
std::optional<ChatCommand> ParseChatCommand(const std::vector<std::string>& argv);

// The chat command a pppd "connect" option runs; nullopt when it runs
// something else or cannot be read.
std::optional<ChatCommand> ChatOfConnect(std::string_view connect);

// What chat sends for a send string: \T and \U replaced by the numbers,
// the other escapes and ^X control characters resolved.
std::string ChatSendText(std::string_view send, const ChatCommand& chat);

// The strings a script sends: the second of each expect-send pair whose
// first is not a keyword (ABORT, REPORT, SAY, TIMEOUT, ...).
std::vector<std::string> ChatSends(const std::vector<std::string>& script);

// The dial string of an AT command line (any letter case) holding a dial
// command (D, DT, DP, also after other commands as in "ATX3DT..."), the
// tone or pulse letter left out; nullopt without a dial command.
std::optional<std::string> DialStringOf(std::string_view commandLine);

// What chat dials: the dial string of the first AT dial command it sends,
// else the -T number; nullopt when neither is there.
std::optional<std::string> ChatDialString(const ChatCommand& chat, const PppdRoot& root);

// The speed in the last CONNECT line of a chat report ("... CONNECT
// 115200/V42"); nullopt when that line has no speed or there is none.
std::optional<std::int64_t> ReportedConnectSpeed(std::string_view report);

}  // namespace tarimetar
