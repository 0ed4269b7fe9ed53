#pragma once

#include <string>
#include <string_view>

#include "domain/ports/settings_store.h"

// The viewer's values in the settings key shared with the counter: window
// placement and its own language choice.
namespace tarimetar {

inline constexpr char kStatLanguageDir[] = "StatLanguageDir";
inline constexpr char kStatLanguageFile[] = "StatLanguageFile";

// An integer value; fallback when it is missing or not stored as an integer.
int ReadRegInteger(const SettingsStore& store, std::string_view name, int fallback);
// A text value; fallback when it is missing or not stored as text.
std::string ReadRegString(const SettingsStore& store, std::string_view name,
                          std::string_view fallback);
void WriteRegInteger(SettingsStore& store, std::string_view name, int value);
void WriteRegString(SettingsStore& store, std::string_view name, std::string_view text);

// Window states as stored: normal, minimized, maximized.
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

struct ViewerPlacement {
  int left = 0;
  int top = 0;
  int width = 630;
  int height = 452;
  WindowState state = WindowState::Normal;
  bool operator==(const ViewerPlacement&) const = default;
};

struct ScreenExtent {
  int width = 0;
  int height = 0;
};

// The placement to open with: the stored values over the current ones, a
// position within 50 pixels of the screen's right or bottom edge (or
// beyond) pulled back, and a stored minimized state opened as normal.
ViewerPlacement ReadStartPlacement(const SettingsStore& store, const ViewerPlacement& current,
                                   ScreenExtent screen);
// What closing the window stores: always the state, the position and size
// only for a normal window (a maximized one keeps the normal geometry
// stored before).
void StoreClosePlacement(SettingsStore& store, const ViewerPlacement& current);

}  // namespace tarimetar
