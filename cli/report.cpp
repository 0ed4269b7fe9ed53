/*
 * Collects named values in the order they are added and prints them either as "key: value" lines
 * or as one JSON object. Each number is formatted into text when it is added, using the printf
 * format its method chooses, and non-finite values become the word null. Write only decides
 * quoting, which it applies to text fields alone. JsonString escapes quotes, backslashes and
 * control bytes, and passes every other byte through unchanged.
 */
#include "cli/report.h"

#include <cmath>
#include <cstdio>

namespace tarimetar::cli {

void Report::Integer(std::string key, double value) { AddNumber(std::move(key), "%.0f", value); }

void Report::Number(std::string key, double value) { AddNumber(std::move(key), "%.17g", value); }

void Report::Fixed(std::string key, double value, int decimals) {
  char format[16];
  // For decimals = 2 this builds the format "%.2f".
  std::snprintf(format, sizeof format, "%%.%df", decimals);
  AddNumber(std::move(key), format, value);
}

void Report::Text(std::string key, std::string value) {
  fields_.push_back({std::move(key), std::move(value), true});
}

// The program never switches LC_NUMERIC away from "C", so printf writes a
// decimal point whatever the user's locale is.
void Report::AddNumber(std::string key, const char* format, double value) {
  char buffer[400];
  if (std::isfinite(value)) {
    std::snprintf(buffer, sizeof buffer, format, value);
  } else {
    // NaN and infinity are stored as "null" in both outputs, so the text lines print the word null
    // as well.
    std::snprintf(buffer, sizeof buffer, "null");
  }
  fields_.push_back({std::move(key), buffer, false});
}

void Report::Write(std::ostream& out, bool json) const {
  if (!json) {
    for (const Field& field : fields_) out << field.key << ": " << field.value << '\n';
    return;
  }
  out << '{';
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = fields_[i];
    out << (i == 0 ? "" : ", ") << JsonString(field.key) << ": "
        << (field.isText ? JsonString(field.value) : field.value);
  }
  out << "}\n";
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          quoted += escape;
        } else {
          quoted += c;  // UTF-8 passes through
        }
    }
  }
  return quoted + "\"";
}

}  // namespace tarimetar::cli
