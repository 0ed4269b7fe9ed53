/*
 * Cuts a path down to its file name, and copies one list of type names into all three name lists.
 */
#include "app/options_model.h"

namespace tarimetar {

// The path comes back whole without a separator, and empty when it ends in one.
std::string FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void OptionsModel::SetTypeNames(const std::vector<std::string>& names) {
  cbVrsta = names;
  listPokreni = names;
  listPokreniVikend = names;
}

}  // namespace tarimetar
