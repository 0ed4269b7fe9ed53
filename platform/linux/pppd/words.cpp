/*
 * Splits three kinds of text into words: pppd option files, the shell command line of a connect
 * script (through ShellSplitter) and chat scripts. Option words decode backslash escapes as they
 * go. Shell splitting keeps only the first command, without its leading variable assignments, one
 * exec or any redirection. Chat words keep their backslashes undecoded. In option and shell text a
 * backslash before T or U survives where other escapes are decoded.
 */
#include "platform/linux/pppd/words.h"

#include <cstring>

namespace tarimetar {
namespace {

// Newline is left out because it ends a shell command, while option and chat text treat it as
// plain space through IsSpace.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\n'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsPhonePlaceholder(char c) { return c == 'T' || c == 'U'; }

std::size_t SkipLine(std::string_view text, std::size_t i) {
  const std::size_t end = text.find('\n', i);
  return end == std::string_view::npos ? text.size() : end + 1;
}

// Up to maxDigits digits of the given base from text[i]; returns the index
// after them, 0 digits leaving i unchanged.
std::size_t ReadNumber(std::string_view text, std::size_t i, int base, int maxDigits, int& value) {
  value = 0;
  // HexValue serves every base, and a digit at or above the base stops the read: in base 8, "128"
  // reads "12" as 10 and stops before the 8.
  for (int n = 0; n < maxDigits && i < text.size(); ++n, ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return i;
}

char ControlEscape(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 's': return ' ';
    case 't': return '\t';
    default: return 0;
  }
}

// Decodes the escape whose backslash precedes text[i]; returns the index
// after it.
std::size_t DecodeOptionEscape(std::string_view text, std::size_t i, std::string& word) {
  const char c = text[i];
  int value = 0;
  if (IsPhonePlaceholder(c)) {
    word += '\\';
    word += c;
    return i + 1;
  }
  if (const char control = ControlEscape(c)) {
    word += control;
    return i + 1;
  }
  // Up to three octal digits: "\101" gives 'A' (65).
  if (IsOctal(c)) {
    const std::size_t end = ReadNumber(text, i, 8, 3, value);
    word += static_cast<char>(value);
    return end;
  }
  if (c == 'x') {
    const std::size_t end = ReadNumber(text, i + 1, 16, 2, value);
    // With no hex digit after it, "\xg" gives a plain 'x', and the g is then read as ordinary
    // text.
    if (end == i + 1) {
      word += 'x';
      return end;
    }
    word += static_cast<char>(value);
    return end;
  }
  word += c;
  return i + 1;
}

class ShellSplitter {
 public:
  explicit ShellSplitter(std::string_view text) : text_(text) {}

  std::optional<std::vector<std::string>> Run() {
    while (i_ < text_.size() && Step(text_[i_++])) {
    }
    // Step returns false only outside quotes, so an open quote here means the text ran out inside
    // it, and the whole command is refused.
    if (quote_ != 0) return std::nullopt;
    EndWord();
    return CommandWords();
  }

 private:
  // Handles one character; false at the end of the first command.
  bool Step(char c) {
    if (quote_ == '\'') {
      if (c == '\'') quote_ = 0; else word_ += c;
    } else if (quote_ == '"') {
      DoubleQuoted(c);
    } else if (c == '\\') {
      Backslash();
    } else if (c == '\'' || c == '"') {
      quote_ = c;
      // Set at the opening quote so that "" still yields an empty word.
      inWord_ = true;
    } else if (IsBlank(c)) {
      EndWord();
    } else if (c == '\n' || c == ';' || c == '|' || c == '&' || (c == '#' && !inWord_)) {
      return false;
    } else if (c == '>' || c == '<') {
      Redirection();
    } else {
      word_ += c;
      inWord_ = true;
    }
    return true;
  }

  void DoubleQuoted(char c) {
    if (c == '"') {
      quote_ = 0;
    } else if (c == '\\' && i_ < text_.size() && std::strchr("$`\"\\\n", text_[i_]) != nullptr) {
      if (text_[i_] != '\n') word_ += text_[i_];
      ++i_;
    } else {
      word_ += c;
    }
  }

  void Backslash() {
    if (i_ >= text_.size()) return;
    const char next = text_[i_++];
    if (next == '\n') return;
    if (IsPhonePlaceholder(next)) word_ += '\\';
    word_ += next;
    inWord_ = true;
  }

  // "2>file", "> file", ">>file", "2>&1": the descriptor and target go.
  void Redirection() {
    // Digits alone before '>' are the descriptor, so the "2" of "2>file" is dropped rather than
    // kept as a word.
    if (inWord_ && word_.find_first_not_of("0123456789") == std::string::npos) {
      word_.clear();
      inWord_ = false;
    }
    EndWord();
    while (i_ < text_.size() && std::strchr("<>&|", text_[i_]) != nullptr) ++i_;
    redirectTarget_ = true;
  }

  void EndWord() {
    if (!inWord_) return;
    // The first whole word after an operator is its target and is discarded. Blanks in between, as
    // in "> file", keep the flag because EndWord returns early when no word is open.
    if (redirectTarget_) {
      redirectTarget_ = false;
    } else {
      words_.push_back(word_);
    }
    word_.clear();
    inWord_ = false;
  }

  static bool IsAssignment(const std::string& word) {
    const std::size_t equals = word.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    for (std::size_t k = 0; k < equals; ++k) {
      const char c = word[k];
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      if (!letter && !(k > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
  }

  std::vector<std::string> CommandWords() const {
    std::size_t first = 0;
    while (first < words_.size() && IsAssignment(words_[first])) ++first;
    // Only one exec after the assignments is dropped: "LANG=C exec chat -v" gives chat, -v.
    if (first < words_.size() && words_[first] == "exec") ++first;
    return {words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end()};
  }

  std::string_view text_;
  std::size_t i_ = 0;
  char quote_ = 0;
  bool inWord_ = false;
  bool redirectTarget_ = false;
  std::string word_;
  std::vector<std::string> words_;
};

// One word of a chat script line from line[i] (not blank); returns the
// index after it.
std::size_t ChatWord(std::string_view line, std::size_t i, std::string& word) {
  // A quoted word runs to the matching quote, which is dropped; an unclosed one runs to the line's
  // end.
  const char quote = (line[i] == '"' || line[i] == '\'') ? line[i] : 0;
  if (quote != 0) ++i;
  while (i < line.size() && (quote != 0 ? line[i] != quote : !IsSpace(line[i]))) {
    // A backslash is copied with the next character, so an escaped quote or space stays inside the
    // word and the escape stays undecoded.
    if (line[i] == '\\' && i + 1 < line.size()) word += line[i++];
    word += line[i++];
  }
  return quote != 0 && i < line.size() ? i + 1 : i;
}

void SplitChatLine(std::string_view line, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    i = ChatWord(line, i, word);
    words.push_back(std::move(word));
  }
}

}  // namespace

std::vector<std::string> SplitOptionWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    // Escapes are checked before quotes, so they are decoded inside quoted text too, and a
    // backslash-newline joins two lines.
    if (c == '\\' && i < text.size()) {
      if (text[i] == '\n') {
        ++i;
        continue;
      }
      i = DecodeOptionEscape(text, i, word);
      inWord = true;
    } else if (quote != 0) {
      if (c == quote) quote = 0; else word += c;
    } else if (IsSpace(c)) {
      // Whether a word is open decides, not its length, so "" yields an empty word; quotes don't
      // end a word, so a'b'c gives "abc".
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      i = SkipLine(text, i);
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::optional<std::vector<std::string>> SplitShellCommand(std::string_view command) {
  return ShellSplitter(command).Run();
}

std::vector<std::string> SplitChatScript(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = SkipLine(text, start);
    std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    // Only lines whose first non-blank character is '#' are skipped; a '#' later in a line stays
    // part of a word.
    if (first != std::string_view::npos && line[first] != '#') SplitChatLine(line, words);
    start = end;
  }
  return words;
}

}  // namespace tarimetar
