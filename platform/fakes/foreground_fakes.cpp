/*
 * Title lookups and renames over the test's map of open windows; SetTitle logs every attempt
 * before it looks the window up.
 */
#include "platform/fakes/foreground_fakes.h"

namespace tarimetar {

std::optional<std::string> FakeForegroundWindows::Title(WindowId window) {
  const auto found = titles.find(window);
  if (found == titles.end()) return std::nullopt;
  return found->second;
}

bool FakeForegroundWindows::SetTitle(WindowId window, const std::string& title) {
  titlesSet.emplace_back(window, title);
  const auto found = titles.find(window);
  // A closed or never opened window is logged but not created, and the rename reports failure.
  if (found == titles.end()) return false;
  found->second = title;
  return true;
}

std::string FakeForegroundWindows::TitleOf(WindowId window) const {
  const auto found = titles.find(window);
  return found == titles.end() ? std::string() : found->second;
}

}  // namespace tarimetar
