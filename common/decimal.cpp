/*
 * Parses and formats decimal numbers using one process-wide separator. The separator is held in an
 * atomic, defaults to '.' and can be taken from the LC_NUMERIC locale. Each parser rewrites its
 * input into plain '.'-separated text and converts it with std::from_chars, which ignores the
 * locale. A text is rejected if characters are left over, the value is out of range or the result
 * is not finite. Formatting goes the other way: it prints with snprintf, then swaps '.' for the
 * separator.
 */
#include "common/decimal.h"

#include <atomic>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <system_error>

namespace tarimetar {
namespace {

std::atomic<char> gSeparator{'.'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDecimalMark(char c) { return c == '.' || c == ','; }

}  // namespace

char DecimalSeparatorChar() { return gSeparator.load(); }

void SetDecimalSeparatorChar(char separator) { gSeparator.store(separator); }

void InitDecimalSeparatorFromLocale() {
  // The current LC_NUMERIC name is copied into a std::string before being changed, because the
  // next setlocale call may overwrite the returned text. Restoring it at the end leaves the locale
  // as it was.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "");
  const char* radix = nl_langinfo(RADIXCHAR);
  // Only a one-character radix is used; an empty or longer one leaves the separator unchanged.
  if (radix && radix[0] != '\0' && radix[1] == '\0') SetDecimalSeparatorChar(radix[0]);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

std::string NormalizeDecimal(std::string_view text, char separator) {
  std::string result(text);
  for (char& c : result) {
    if (IsDecimalMark(c)) c = separator;
  }
  return result;
}

std::string NormalizeDecimal(std::string_view text) {
  return NormalizeDecimal(text, DecimalSeparatorChar());
}

std::optional<double> ParseLocaleNumber(std::string_view text, char separator) {
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  // A '+' is dropped because from_chars rejects a leading plus; a '-' is kept.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    if (text[0] == '-') plain.push_back('-');
    i = 1;
  }
  bool digitSeen = false;
  bool separatorSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digitSeen = true;
      plain.push_back(c);
    } else if (c == separator && !separatorSeen) {
      separatorSeen = true;
      plain.push_back('.');
    } else if ((c == 'e' || c == 'E') && digitSeen) {
      plain.append(text.substr(i));
      break;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or separator has no digit, so it is not a number.
  if (!digitSeen) return std::nullopt;
  double value = 0;
  const char* end = plain.data() + plain.size();
  auto [ptr, ec] = std::from_chars(plain.data(), end, value, std::chars_format::general);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ParseLocaleNumber(std::string_view text) {
  return ParseLocaleNumber(text, DecimalSeparatorChar());
}

std::optional<double> ParseTariffNumber(std::string_view text) {
  std::string plain(text);
  bool digitSeen = false;
  bool markSeen = false;
  // Both '.' and ',' are accepted, but a second mark rejects the text. Example: "0,25" gives 0.25,
  // while "1.2,3" and "-1" give nullopt.
  for (char& c : plain) {
    if (IsDigit(c)) {
      digitSeen = true;
    } else if (IsDecimalMark(c) && !markSeen) {
      markSeen = true;
      c = '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digitSeen) return std::nullopt;
  double value = 0;
  const char* end = plain.data() + plain.size();
  // The fixed format does not read an exponent.
  const auto [ptr, ec] = std::from_chars(plain.data(), end, value, std::chars_format::fixed);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ParseInteger(std::string_view text) {
  // One '+' is removed; a second one, as in "++5", is rejected. A '-' is left for from_chars. A
  // value beyond int range gives nullopt.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::string FormatFixed(double value, int decimals, char separator) {
  char buffer[64];
  // Rounding follows printf; only '.' in the result is replaced by the separator.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

std::string FormatFixed(double value, int decimals) {
  return FormatFixed(value, decimals, DecimalSeparatorChar());
}

}  // namespace tarimetar
