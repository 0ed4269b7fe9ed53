/*
 * Checks how the viewer window's start placement is read back from a settings store and how it is
 * saved on close. Each test fills a fresh MemorySettingsStore and then reads it through the
 * functions under test. A field that is missing, not an integer or unusable falls back to the
 * current placement. A stored position too far right or down is pulled back onto the screen.
 */
#include "app/viewer/viewer_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

// In the cases below, 1230 and 974 are kept, but 1231 and 5000 come back as 880 and 724: that is
// 400 short of the screen's 1280 width and 300 short of its 1024 height.
constexpr ScreenExtent kScreen{1280, 1024};
// The fallback for every field the store does not supply.
const ViewerPlacement kCurrent{100, 80, 630, 452, WindowState::Normal};

struct StartCase {
  const char* what;
  std::map<std::string, StoredValue> stored;
  ViewerPlacement expected;
};

TEST(ViewerPlacementTest, StartPlacementIsTheStoredOneKeptOnScreen) {
  // Stored values are unsigned DWORDs, so a negative int goes in as its 32-bit pattern, and the
  // -30 case expects it to read back signed.
  const auto dword = [](int v) { return StoredValue::Dword(static_cast<std::uint32_t>(v)); };
  const StartCase cases[] = {
      {"nothing stored", {}, kCurrent},
      {"stored placement",
       {{"StatWindowPosX", dword(10)}, {"StatWindowPosY", dword(20)},
        {"StatWindowWidth", dword(800)}, {"StatWindowHeight", dword(600)},
        {"StatWindowState", dword(2)}},
       {10, 20, 800, 600, WindowState::Maximized}},
      {"left and top at the margin stay",
       {{"StatWindowPosX", dword(1230)}, {"StatWindowPosY", dword(974)}},
       {1230, 974, 630, 452, WindowState::Normal}},
      {"left and top beyond the margin are pulled back",
       {{"StatWindowPosX", dword(1231)}, {"StatWindowPosY", dword(5000)}},
       {880, 724, 630, 452, WindowState::Normal}},
      {"negative position is kept", {{"StatWindowPosX", dword(-30)}},
       {-30, 80, 630, 452, WindowState::Normal}},
      {"minimized opens normal", {{"StatWindowState", dword(1)}}, kCurrent},
      {"unknown state keeps the current one", {{"StatWindowState", dword(7)}}, kCurrent},
      {"values that are not integers", {{"StatWindowPosX", StoredValue::Text("12")},
                                        {"StatWindowWidth", StoredValue::Binary({1, 2})}},
       kCurrent},
      {"a size that leaves no window", {{"StatWindowWidth", dword(0)}, {"StatWindowHeight", dword(-5)}},
       kCurrent},
  };
  // Each case gets its own store so that values from earlier cases cannot leak in.
  for (const StartCase& c : cases) {
    MemorySettingsStore store;
    for (const auto& [name, value] : c.stored) store.Write(name, value);
    EXPECT_EQ(ReadStartPlacement(store, kCurrent, kScreen), c.expected) << c.what;
  }
}

// A maximized close saves state 2, the code the "stored placement" case reads as Maximized. It
// does not save its full-screen geometry, so the next start gets the earlier normal size with the
// maximized state.
TEST(ViewerPlacementTest, ClosingStoresTheStateAndOnlyANormalGeometry) {
  MemorySettingsStore store;
  StoreClosePlacement(store, {10, 20, 800, 600, WindowState::Normal});
  StoreClosePlacement(store, {0, 0, 1280, 1000, WindowState::Maximized});
  EXPECT_EQ(ReadRegInteger(store, "StatWindowState", -1), 2);
  EXPECT_EQ(ReadStartPlacement(store, kCurrent, kScreen),
            (ViewerPlacement{10, 20, 800, 600, WindowState::Maximized}));
}

// An integer read of a text value, or of a missing name, gives the default. A string read of an
// integer value does too.
TEST(ViewerRegistryTest, ReadsFallBackOnMissingOrOtherKinds) {
  MemorySettingsStore store;
  WriteRegInteger(store, "N", -7);
  WriteRegString(store, "T", "tekst");
  EXPECT_EQ(ReadRegInteger(store, "N", 1), -7);
  EXPECT_EQ(ReadRegInteger(store, "T", 1), 1);
  EXPECT_EQ(ReadRegInteger(store, "missing", 3), 3);
  EXPECT_EQ(ReadRegString(store, "T", "d"), "tekst");
  EXPECT_EQ(ReadRegString(store, "N", "d"), "d");
}

}  // namespace
}  // namespace tarimetar
