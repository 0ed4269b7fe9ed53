#pragma once

#include <ostream>
#include <string>
#include <vector>

// The answer of a subcommand: named values printed as "key: value" lines or
// as one JSON object. Numbers always use a decimal point.
namespace tarimetar::cli {

class Report {
 public:
  // A whole number.
  void Integer(std::string key, double value);
  // Enough significant digits (17) to read the double back exactly.
  void Number(std::string key, double value);
  void Fixed(std::string key, double value, int decimals);
  void Text(std::string key, std::string value);

  void Write(std::ostream& out, bool json) const;

 private:
  struct Field {
    std::string key;
    std::string value;
    bool isText;
  };
  void AddNumber(std::string key, const char* format, double value);

  std::vector<Field> fields_;
};

// A JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace tarimetar::cli
