/*
 * Turns the texts of the dialog's edit boxes into numbers, assigning the target only when parsing
 * succeeds, and cuts a path to its file name.
 */
#include "app/options_view_model.h"

#include <optional>

#include "common/decimal.h"

namespace tarimetar {

std::string FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool AssignWholeNumber(std::string_view text, int& value) {
  const std::optional<int> number = ParseInteger(text);
  if (!number) return false;
  value = *number;
  return true;
}

// The decimal separator is normalised before parsing, so "0,35" and "0.35" read alike.
bool AssignDecimal(std::string_view text, double& value) {
  const std::optional<double> number = ParseLocaleNumber(NormalizeDecimal(text));
  if (!number) return false;
  value = *number;
  return true;
}

}  // namespace tarimetar
