#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "--name value", "--name=value" and "--flag" options of a subcommand.
namespace tarimetar::cli {

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  bool takesValue;
};

class Options {
 public:
  bool Flag(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  // Throws UsageError when the option was not given.
  std::string Required(std::string_view name) const;

  void Set(std::string name, std::string value);
  bool Has(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Throws UsageError for an unknown or repeated option, a missing value, a
// value given to a flag, or an argument that is not an option.
Options ParseOptions(const std::vector<std::string>& args, std::initializer_list<OptionSpec> specs);

}  // namespace tarimetar::cli
