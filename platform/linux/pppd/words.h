#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three word syntaxes a dial-up entry passes through: pppd's options
// files, the shell command line of the "connect" option, and chat scripts.
namespace tarimetar {

// pppd options file: words separated by white space, '#' at the start of a
// word comments out the rest of the line, double or single quotes keep
// white space, a backslash escapes the next character (C escapes, octal,
// \x hex). "\T" and "\U" are kept as they are, so the phone-number
// placeholders of an inline chat script reach chat unchanged.
std::vector<std::string> SplitOptionWords(std::string_view text);

// The words of the first simple command of a shell command line, without
// expansions: quoting and backslashes as the shell has them (again keeping
// "\T" and "\U"), leading variable assignments and "exec" dropped,
// redirections dropped, the command ending at ';', '|', '&', a newline or a
// comment. nullopt for an unterminated quote.
std::optional<std::vector<std::string>> SplitShellCommand(std::string_view command);

// A chat script file: lines starting with '#' are comments; words are
// separated by white space; a word starting with a quote runs to the
// matching quote. Backslash sequences are kept for chat's own escapes.
std::vector<std::string> SplitChatScript(std::string_view text);

}  // namespace tarimetar
