#include "gui/counter/web_page.h"

#include <filesystem>

namespace tarimetar {

// Fills a WebPageChoice from build-time values and picks where the web page item leads: address
// first, then an existing installed README, else the source tree's.
WebPageChoice BuiltWebPageChoice(const std::string& programDirectory) {
  const std::filesystem::path installed =
      std::filesystem::path(programDirectory) / TM_README_FROM_PROGRAM_DIR;
  // lexically_normal folds segments such as "bin/../share" into "share" without touching the file
  // system.
  return {TM_WEB_PAGE, installed.lexically_normal().string(), TM_SOURCE_README};
}

std::string WebPageTarget(const WebPageChoice& choice, const Shell& shell) {
  if (!choice.address.empty()) return choice.address;
  if (shell.FileExists(choice.installedReadme)) return choice.installedReadme;
  return choice.sourceReadme;
}

}  // namespace tarimetar
