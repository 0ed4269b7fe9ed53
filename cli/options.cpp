/*
 * Parses a subcommand's arguments against its list of allowed option specs and answers lookups on
 * the result. ParseOptions walks the arguments once, splits "--name=value" at the first '=', and
 * checks the name against the specs. It takes a value from the same argument or from the next one,
 * and throws UsageError at the first problem. Flags are stored with an empty value, so Flag and
 * Has are the same test, and Value of a given flag yields an empty text.
 */
#include "cli/options.h"

#include "cli/cli.h"

namespace tarimetar::cli {
namespace {

const OptionSpec* FindSpec(std::initializer_list<OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& spec : specs) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Only a leading "--" counts as an option. "-x" or a lone "-" is an argument or a value.
bool LooksLikeOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

}  // namespace

bool Options::Flag(std::string_view name) const { return Has(name); }

std::optional<std::string> Options::Value(std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string Options::Required(std::string_view name) const {
  auto value = Value(name);
  if (!value) throw UsageError("missing option --" + std::string(name));
  return *value;
}

void Options::Set(std::string name, std::string value) {
  values_.insert_or_assign(std::move(name), std::move(value));
}

bool Options::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

Options ParseOptions(const std::vector<std::string>& args, std::initializer_list<OptionSpec> specs) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!LooksLikeOption(arg)) throw UsageError("unexpected argument \"" + arg + "\"");
    const std::size_t equals = arg.find('=');
    // For "--dir=/tmp", equals is 5, so the name is substr(2, 3) = "dir". Without '=', everything
    // after "--" is the name.
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* spec = FindSpec(specs, name);
    if (spec == nullptr) throw UsageError("unknown option --" + name);
    // A repeat is rejected even when both occurrences carry the same value.
    if (options.Has(name)) throw UsageError("option --" + name + " given more than once");
    std::string value;
    if (!spec->takesValue) {
      if (equals != std::string::npos) throw UsageError("option --" + name + " takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      value = args[++i];
    } else {
      throw UsageError("option --" + name + " needs a value");
    }
    options.Set(name, std::move(value));
  }
  return options;
}

}  // namespace tarimetar::cli
