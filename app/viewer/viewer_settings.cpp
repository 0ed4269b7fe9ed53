/*
 * Reads and writes the viewer's named integer and text values through a SettingsStore, and
 * converts between those values and a window placement. Integers travel as 32-bit unsigned values,
 * so a negative coordinate comes back unchanged through the int32 cast. At start,
 * ReadStartPlacement lays each stored value over the current placement and rejects sizes and
 * states it cannot use. At close, StoreClosePlacement writes the state every time, but writes the
 * geometry only for a normal window.
 */
#include "app/viewer/viewer_settings.h"

#include <cstdint>

namespace tarimetar {

namespace {

constexpr char kPosX[] = "StatWindowPosX";
constexpr char kPosY[] = "StatWindowPosY";
constexpr char kWidth[] = "StatWindowWidth";
constexpr char kHeight[] = "StatWindowHeight";
constexpr char kState[] = "StatWindowState";
// A left or top beyond the screen's width or height minus this margin is pulled back to the width
// minus kPulledBackLeft or the height minus kPulledBackTop; on 1920 x 1080, a left of 1900 becomes
// 1520 and a top of 1050 becomes 780.
constexpr int kEdgeMargin = 50;
constexpr int kPulledBackLeft = 400;
constexpr int kPulledBackTop = 300;
// A stored size below this would leave no usable window; it is ignored.
constexpr int kMinimumSize = 100;

// A stored width of 50 keeps the current width; 100 itself is accepted.
int SizeFromStored(int stored, int fallback) { return stored < kMinimumSize ? fallback : stored; }

WindowState StateFromStored(int stored, WindowState fallback) {
  switch (stored) {
    case 0:
    // A stored minimized state opens as normal; any other value, such as 5, keeps the fallback.
    case 1:  // never open minimized
      return WindowState::Normal;
    case 2:
      return WindowState::Maximized;
    default:
      return fallback;
  }
}

}  // namespace

int ReadRegInteger(const SettingsStore& store, std::string_view name, int fallback) {
  const auto value = store.Read(name);
  // A missing value and a value stored as text both give the fallback.
  if (!value || value->kind != StoredValue::Kind::Dword) return fallback;
  return static_cast<std::int32_t>(value->dword);
}

std::string ReadRegString(const SettingsStore& store, std::string_view name,
                          std::string_view fallback) {
  const auto value = store.Read(name);
  if (!value || value->kind != StoredValue::Kind::Text) return std::string(fallback);
  return value->text;
}

void WriteRegInteger(SettingsStore& store, std::string_view name, int value) {
  store.Write(name, StoredValue::Dword(static_cast<std::uint32_t>(value)));
}

void WriteRegString(SettingsStore& store, std::string_view name, std::string_view text) {
  store.Write(name, StoredValue::Text(std::string(text)));
}

ViewerPlacement ReadStartPlacement(const SettingsStore& store, const ViewerPlacement& current,
                                   ScreenExtent screen) {
  ViewerPlacement placement = current;
  placement.left = ReadRegInteger(store, kPosX, current.left);
  if (placement.left > screen.width - kEdgeMargin) placement.left = screen.width - kPulledBackLeft;
  placement.top = ReadRegInteger(store, kPosY, current.top);
  if (placement.top > screen.height - kEdgeMargin) placement.top = screen.height - kPulledBackTop;
  placement.width = SizeFromStored(ReadRegInteger(store, kWidth, current.width), current.width);
  placement.height = SizeFromStored(ReadRegInteger(store, kHeight, current.height), current.height);
  // The current state is also the fallback for the read, so a missing value maps it through
  // StateFromStored, and a current Minimized becomes Normal.
  placement.state = StateFromStored(
      ReadRegInteger(store, kState, static_cast<int>(current.state)), current.state);
  return placement;
}

void StoreClosePlacement(SettingsStore& store, const ViewerPlacement& current) {
  WriteRegInteger(store, kState, static_cast<int>(current.state));
  // A minimized or maximized window stops after storing its state, so the last normal geometry
  // stays stored.
  if (current.state != WindowState::Normal) return;
  WriteRegInteger(store, kPosX, current.left);
  WriteRegInteger(store, kPosY, current.top);
  WriteRegInteger(store, kWidth, current.width);
  WriteRegInteger(store, kHeight, current.height);
}

}  // namespace tarimetar
