/*
 * Finds what a chat program started by pppd's connect option dials, and the call speed its report
 * file recorded. ChatOfConnect splits the connect command, and ParseChatCommand reads chat's
 * options and inline script into a ChatCommand. ChatDialString takes that script, or the -f file
 * read through PppdRoot, and keeps its send strings with ChatSends. It resolves each with
 * ChatSendText and returns the first dial string DialStringOf finds, else the -T number.
 * ReportedConnectSpeed reads the speed after the last CONNECT in a report's text.
 */
#include "platform/linux/pppd/chat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/linux/pppd/words.h"

namespace tarimetar {
namespace {

bool IsChatProgram(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1) == "chat";
}

// Any option letter in neither set makes the command line not chat's.
bool TakesArgument(char option) { return std::strchr("trTUf", option) != nullptr; }
bool IsFlag(char option) { return std::strchr("eEvVsS", option) != nullptr; }

void SetOption(ChatCommand& chat, char option, std::string value) {
  switch (option) {
    case 'f': chat.scriptFile = std::move(value); break;
    case 'T': chat.phone = std::move(value); break;
    case 'U': chat.phone2 = std::move(value); break;
    case 'r': chat.reportFile = std::move(value); break;
    default: break;  // -t timeout
  }
}

// One group of options ("-v", "-vT123", "-T" with the next argument);
// false when it is not chat's.
bool ParseOptionGroup(const std::vector<std::string>& argv, std::size_t& i, ChatCommand& chat) {
  const std::string& group = argv[i];
  for (std::size_t k = 1; k < group.size(); ++k) {
    const char option = group[k];
    if (IsFlag(option)) continue;
    if (!TakesArgument(option)) return false;
    if (k + 1 < group.size()) {
      // The value is the rest of the group, as "123" in "-vT123", or else the next argument;
      // either way the group ends with this option.
      SetOption(chat, option, group.substr(k + 1));
    } else if (i + 1 < argv.size()) {
      SetOption(chat, option, argv[++i]);
    } else {
      return false;
    }
    break;
  }
  return true;
}

bool IsKeyword(const std::string& word) {
  static constexpr std::array<std::string_view, 8> kKeywords{
      "ABORT", "CLR_ABORT", "REPORT", "CLR_REPORT", "TIMEOUT", "ECHO", "HANGUP", "SAY"};
  for (std::string_view keyword : kKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

char PlainEscape(char c) {
  switch (c) {
    case 's': return ' ';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case '\\': return '\\';
    default: return 0;
  }
}

// Appends what a backslash escape sends; returns the index after it.
std::size_t SendEscape(std::string_view send, std::size_t i, const ChatCommand& chat,
                       std::string& text) {
  const char c = send[i];
  const std::optional<std::string>& number = c == 'T' ? chat.phone : chat.phone2;
  // A \T or \U without the matching option falls to the last branch and is sent as the two
  // characters themselves.
  if ((c == 'T' || c == 'U') && number) {
    text += *number;
  } else if (c >= '0' && c <= '7') {
    int value = 0;
    std::size_t k = i;
    // Up to three octal digits are read, so "\101" appends 'A' (65) and the returned index lies
    // past the last digit.
    for (; k < send.size() && k < i + 3 && send[k] >= '0' && send[k] <= '7'; ++k) {
      value = value * 8 + (send[k] - '0');
    }
    text += static_cast<char>(value);
    return k;
  } else if (std::strchr("cdpKNq", c) != nullptr) {
    // Sending controls (no carriage return, delays, break, NUL): no text.
  } else if (const char plain = PlainEscape(c)) {
    text += plain;
  } else {
    text += '\\';
    text += c;
  }
  return i + 1;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The dial string from the character after the dial command's 'D'.
std::string DialStringFrom(std::string_view rest) {
  // For " T555-1234;X" the spaces are skipped, the tone letter is dropped, the text is cut at ';'
  // and leading spaces are stripped again, giving "555-1234". A rest of only spaces gives an empty
  // string.
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  rest.remove_prefix(start);
  if (Upper(rest.front()) == 'T' || Upper(rest.front()) == 'P') rest.remove_prefix(1);
  rest = rest.substr(0, rest.find(';'));
  return std::string(rest.substr(std::min(rest.find_first_not_of(' '), rest.size())));
}

// Skips one AT command other than dial at text[i]; returns the index after.
std::size_t SkipAtCommand(std::string_view text, std::size_t i) {
  const char c = Upper(text[i]);
  if (c == '+' || c == '$') {
    const std::size_t end = text.find(';', i);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  // Besides the '+' and '$' commands, which run to the next ';', a command is an optional prefix
  // character, one letter, an optional '=' or '?' and digits. So "&D2" is skipped whole and its D
  // is not taken for a dial.
  if (std::strchr("&\\%*", c) != nullptr) ++i;
  if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '=' || text[i] == '?')) ++i;
  return SkipDigits(text, i);
}

}  // namespace

std::optional<ChatCommand> ParseChatCommand(const std::vector<std::string>& argv) {
  if (argv.empty() || !IsChatProgram(argv[0])) return std::nullopt;
  ChatCommand chat;
  std::size_t i = 1;
  // Options are the arguments from the first on that start with '-' and are longer than one
  // character. A lone "-" already belongs to the script, and "--" ends the options and is skipped
  // itself.
  for (; i < argv.size() && argv[i].size() > 1 && argv[i][0] == '-'; ++i) {
    if (argv[i] == "--") {
      ++i;
      break;
    }
    if (!ParseOptionGroup(argv, i, chat)) return std::nullopt;
  }
  chat.script.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  return chat;
}

std::optional<ChatCommand> ChatOfConnect(std::string_view connect) {
  const auto argv = SplitShellCommand(connect);
  if (!argv) return std::nullopt;
  return ParseChatCommand(*argv);
}

std::string ChatSendText(std::string_view send, const ChatCommand& chat) {
  std::string text;
  std::size_t i = 0;
  while (i < send.size()) {
    const char c = send[i++];
    // A backslash or caret as the last character has no next character and is sent as is.
    if (c == '\\' && i < send.size()) {
      i = SendEscape(send, i, chat, text);
    } else if (c == '^' && i < send.size()) {
      // Masking with 0x1f maps "^M" (0x4D) to 0x0D, carriage return; a result of 0, as from "^@",
      // is dropped.
      const char control = static_cast<char>(send[i++] & 0x1f);
      if (control != 0) text += control;
    } else {
      text += c;
    }
  }
  return text;
}

std::vector<std::string> ChatSends(const std::vector<std::string>& script) {
  std::vector<std::string> sends;
  // Pairs start at index 0, and a last expect string without a send string is ignored. A keyword
  // pair such as ABORT BUSY sends nothing.
  for (std::size_t i = 0; i + 1 < script.size(); i += 2) {
    if (!IsKeyword(script[i])) sends.push_back(script[i + 1]);
  }
  return sends;
}

std::optional<std::string> DialStringOf(std::string_view commandLine) {
  const std::size_t start = commandLine.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view text = commandLine.substr(start);
  if (text.size() < 2 || Upper(text[0]) != 'A' || Upper(text[1]) != 'T') return std::nullopt;
  std::size_t i = 2;
  while (i < text.size()) {
    // D is tested before any skipping, and other letters and prefix characters start a command
    // that is skipped whole. So "ATX3DT555" skips X3 and answers "555". Any other character is
    // passed singly.
    if (Upper(text[i]) == 'D') return DialStringFrom(text.substr(i + 1));
    i = std::isalpha(static_cast<unsigned char>(text[i])) || std::strchr("+$&\\%*", text[i])
            ? SkipAtCommand(text, i)
            : i + 1;
  }
  return std::nullopt;
}

std::optional<std::string> ChatDialString(const ChatCommand& chat, const PppdRoot& root) {
  std::vector<std::string> script = chat.script;
  if (chat.scriptFile) {
    const std::optional<std::string> file = root.ReadFile(*chat.scriptFile);
    // A -f file replaces the inline script. An unreadable file leaves an empty script, so the -T
    // number becomes the answer.
    script = file ? SplitChatScript(*file) : std::vector<std::string>{};
  }
  for (const std::string& send : ChatSends(script)) {
    if (auto dial = DialStringOf(ChatSendText(send, chat))) return dial;
  }
  return chat.phone;
}

std::optional<std::int64_t> ReportedConnectSpeed(std::string_view report) {
  static constexpr std::string_view kConnect = "CONNECT";
  std::size_t at = report.rfind(kConnect);
  // The search steps back past any match whose previous character is a letter, which skips
  // "DISCONNECT"; a match at the very start is accepted.
  while (at != std::string_view::npos && at > 0 &&
         std::isalpha(static_cast<unsigned char>(report[at - 1]))) {
    at = report.rfind(kConnect, at - 1);  // "DISCONNECT" is not a connect report
  }
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t i = report.find_first_not_of(" \t", at + kConnect.size());
  if (i == std::string_view::npos) return std::nullopt;
  const std::size_t end = SkipDigits(report, i);
  // More than 12 digits is refused, which keeps the value below 10^12 and within int64; "CONNECT
  // 115200/V42" gives 115200.
  if (end == i || end - i > 12) return std::nullopt;
  std::int64_t speed = 0;
  for (; i < end; ++i) speed = speed * 10 + (report[i] - '0');
  return speed;
}

}  // namespace tarimetar
