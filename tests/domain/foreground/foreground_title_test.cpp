/*
 * Tests ForegroundTitle, which appends the counter's figures to the title of the foreign window in
 * the foreground and puts the saved title back when focus moves, on Restore, or on destruction.
 * TitleWithFigures builds the suffixed title and cuts it by characters. The Desktop fixture opens
 * three fake windows and passes a predicate that marks kCounter as the counter's own window, which
 * must never be retitled.
 */
#include "domain/foreground/foreground_title.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fakes/foreground_fakes.h"

namespace tarimetar {
namespace {

constexpr WindowId kEditor{101};
constexpr WindowId kBrowser{102};
constexpr WindowId kCounter{7};

// The fields are, in order, time, cost, currency, first percentage, optional second percentage and
// speed, as kSuffix shows.
const ForegroundFigures kFigures{"00:01:05", "0.37", "Kn", "41", "", "28800"};
const std::string kSuffix = " - TR - 00:01:05, 0.37 Kn, 41 %, 28800";

struct Desktop {
  Desktop() {
    windows.Open(kEditor, "notes.txt - Editor");
    windows.Open(kBrowser, "Browser");
    windows.Open(kCounter, "00:01:05");
  }
  FakeForegroundWindows windows;
  ForegroundTitle title{windows, [](WindowId window) { return window == kCounter; }};
};

TEST(TitleWithFiguresTest, ComposesTheFigures) {
  struct Case {
    ForegroundFigures figures;
    std::string expected;
  };
  // An empty second percentage drops its whole part, so only one percent figure appears.
  const Case cases[] = {
      {kFigures, "Editor - TR - 00:01:05, 0.37 Kn, 41 %, 28800"},
      {{"01:00:00", "12.50", "Kn", "8", "93", "128000"},
       "Editor - TR - 01:00:00, 12.50 Kn, 8 %, 93 %, 128000"},
      {{"00:00:01", "0.00", "HRK", "0", "", "0"}, "Editor - TR - 00:00:01, 0.00 HRK, 0 %, 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleWithFigures("Editor", c.figures), c.expected);
}

TEST(TitleWithFiguresTest, CutsTo255CharactersWithoutSplittingOne) {
  // 250 ASCII characters and three two-byte letters make 253 characters, so the cut at 255
  // characters keeps only " -" of the suffix. FirstCharacters also counts characters, not bytes:
  // it returns all of a shorter text and nothing for 0.
  const std::string title = TitleWithFigures(std::string(250, 'a') + "čćž", kFigures);
  EXPECT_EQ(title, std::string(250, 'a') + "čćž -");
  EXPECT_EQ(FirstCharacters("žžž", 2), "žž");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  EXPECT_EQ(FirstCharacters("ab", 0), "");
}

// Each Update rewrites the title from the saved original instead of stacking suffixes. Restore
// puts the original back and forgets the window.
TEST(ForegroundTitleTest, PrefixesTheForegroundWindowAndRestoresItAtTheEnd) {
  Desktop desktop;
  desktop.windows.active = kEditor;
  desktop.title.Update(kFigures);
  EXPECT_EQ(desktop.windows.TitleOf(kEditor), "notes.txt - Editor" + kSuffix);
  desktop.title.Update({"00:01:06", "0.37", "Kn", "42", "", "28800"});
  EXPECT_EQ(desktop.windows.TitleOf(kEditor),
            "notes.txt - Editor - TR - 00:01:06, 0.37 Kn, 42 %, 28800");
  desktop.title.Restore();
  EXPECT_EQ(desktop.windows.TitleOf(kEditor), "notes.txt - Editor");
  EXPECT_EQ(desktop.title.RememberedWindow(), WindowId::None);
}

// After the editor has been decorated, any focus change restores it. Only another foreign window
// then gets the suffix; the counter's own window, or no window, leaves every title plain.
TEST(ForegroundTitleTest, FocusChangesRestoreTheWindowLeft) {
  struct Case {
    const char* name;
    WindowId nextActive;
    std::string browserTitle;
  };
  const Case cases[] = {
      {"another window", kBrowser, "Browser" + kSuffix},
      {"the counter's own window", kCounter, "Browser"},
      {"no window", WindowId::None, "Browser"},
  };
  for (const Case& c : cases) {
    Desktop desktop;
    desktop.windows.active = kEditor;
    desktop.title.Update(kFigures);
    desktop.windows.active = c.nextActive;
    desktop.title.Update(kFigures);
    EXPECT_EQ(desktop.windows.TitleOf(kEditor), "notes.txt - Editor") << c.name;
    EXPECT_EQ(desktop.windows.TitleOf(kBrowser), c.browserTitle) << c.name;
    EXPECT_EQ(desktop.windows.TitleOf(kCounter), "00:01:05") << c.name;
  }
}

// titlesSet records every title write, so its contents show that kCounter was never written, even
// while it was in the foreground.
TEST(ForegroundTitleTest, NeverTouchesTheCountersOwnWindows) {
  Desktop desktop;
  desktop.windows.active = kCounter;
  desktop.title.Update(kFigures);
  desktop.windows.active = kEditor;
  desktop.title.Update(kFigures);
  desktop.title.Restore();
  for (const auto& [window, title] : desktop.windows.titlesSet)
    EXPECT_NE(window, kCounter) << title;
}

// If the window's title changes to one without the suffix, the next Update treats the new title as
// the one to save and decorates it.
TEST(ForegroundTitleTest, AWindowThatRenamesItselfKeepsItsNewTitle) {
  Desktop desktop;
  desktop.windows.active = kEditor;
  desktop.title.Update(kFigures);
  desktop.windows.titles[kEditor] = "other.txt - Editor";
  desktop.title.Update(kFigures);
  EXPECT_EQ(desktop.windows.TitleOf(kEditor), "other.txt - Editor" + kSuffix);
  EXPECT_EQ(desktop.title.SavedTitle(), "other.txt - Editor");

  // Renamed again between the last tick and the end: its own title stays.
  desktop.windows.titles[kEditor] = "third.txt - Editor";
  desktop.title.Restore();
  EXPECT_EQ(desktop.windows.TitleOf(kEditor), "third.txt - Editor");
}

// A window that has closed is dropped on the next Update, so Restore writes nothing.
TEST(ForegroundTitleTest, AClosedWindowIsForgotten) {
  Desktop desktop;
  desktop.windows.active = kEditor;
  desktop.title.Update(kFigures);
  desktop.windows.Close(kEditor);
  desktop.title.Update(kFigures);
  EXPECT_EQ(desktop.title.RememberedWindow(), WindowId::None);
  desktop.windows.titlesSet.clear();
  desktop.title.Restore();
  EXPECT_TRUE(desktop.windows.titlesSet.empty());
}

// A null predicate is accepted, and leaving scope restores the title just as Restore does.
TEST(ForegroundTitleTest, DestructionRestoresTheWindow) {
  FakeForegroundWindows windows;
  windows.Open(kEditor, "Editor");
  windows.active = kEditor;
  {
    ForegroundTitle title(windows, nullptr);
    title.Update(kFigures);
    EXPECT_EQ(windows.TitleOf(kEditor), "Editor" + kSuffix);
  }
  EXPECT_EQ(windows.TitleOf(kEditor), "Editor");
}

// When the fake reports foreign windows as unavailable, Update writes no title at all.
TEST(ForegroundTitleTest, DoesNothingWhereForeignWindowsAreUnavailable) {
  Desktop desktop;
  desktop.windows.available = false;
  desktop.windows.active = kEditor;
  desktop.title.Update(kFigures);
  EXPECT_TRUE(desktop.windows.titlesSet.empty());
}

}  // namespace
}  // namespace tarimetar
