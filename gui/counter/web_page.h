#pragma once

#include <string>

#include "domain/ports/shell.h"

// Where the "web page" menu item leads: the address the build names, or,
// while the project has no web page, the README as a local document.
namespace tarimetar {

struct WebPageChoice {
  std::string address;          // empty: the build names none
  std::string installedReadme;  // beside the installed program directory
  std::string sourceReadme;     // the source tree's, for the build tree
};

// What this build was configured with, for a program in programDirectory
// (with a trailing '/').
WebPageChoice BuiltWebPageChoice(const std::string& programDirectory);

// The address when there is one; otherwise the installed README when it
// exists, else the source tree's.
std::string WebPageTarget(const WebPageChoice& choice, const Shell& shell);

}  // namespace tarimetar
