/*
 * Tests X11ForegroundWindows and ForegroundTitle against a private Xvfb, with a ForeignClient
 * standing in for other programs' windows; the fixture skips when Xvfb is unavailable. The tests
 * check which name property is read as a title, that the active window follows _NET_ACTIVE_WINDOW
 * and closed windows fail, and that ForegroundTitle writes the counter text into the active
 * foreign window's title and puts the old title back when focus moves to the counter or Restore is
 * called.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "domain/foreground/foreground_title.h"
#include "platform/linux/x11_foreground_window.h"
#include "tests/platform/x11/foreign_client.h"
#include "tests/platform/x11/xvfb.h"

namespace tarimetar {
namespace {

using test::ForeignClient;

class X11ForegroundTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves client_ and windows_ null.
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    client_ = std::make_unique<ForeignClient>(xvfb_.display());
    windows_ = std::make_unique<X11ForegroundWindows>(xvfb_.display());
    ASSERT_TRUE(windows_->IsAvailable());
  }

  test::Xvfb xvfb_;
  std::unique_ptr<ForeignClient> client_;
  std::unique_ptr<X11ForegroundWindows> windows_;
};

TEST_F(X11ForegroundTest, ReadsTheUtf8NameElseTheLatin1Name) {
  struct Case {
    const char* name;
    const char* netWmName;  // nullptr: not set
    std::string wmName;
    const char* wmNameType;
    std::string expected;
  };
  // _NET_WM_NAME wins when set; otherwise WM_NAME is decoded by its type, so the byte E9 of a
  // STRING becomes é in UTF-8.
  const Case cases[] = {
      {"both names", "Uređivač – bilješke", "Uredivac", "STRING", "Uređivač – bilješke"},
      {"Latin-1 WM_NAME only", nullptr, "Caf\xE9", "STRING", "Café"},
      {"UTF-8 WM_NAME only", nullptr, "Čitač", "UTF8_STRING", "Čitač"},
      {"no name", nullptr, "", nullptr, ""},
  };
  for (const Case& c : cases) {
    // A fresh window per case, so no property lingers from the case before.
    const xcb_window_t window = client_->OpenWindow();
    if (c.netWmName) client_->SetProperty(window, "_NET_WM_NAME", "UTF8_STRING", c.netWmName);
    if (c.wmNameType) client_->SetProperty(window, "WM_NAME", c.wmNameType, c.wmName);
    EXPECT_EQ(windows_->Title(WindowId{window}), c.expected) << c.name;
  }
}

TEST_F(X11ForegroundTest, FollowsTheActiveWindowAndFailsOnAClosedOne) {
  EXPECT_EQ(windows_->ActiveWindow(), WindowId::None);
  const xcb_window_t window = client_->OpenWindow();
  client_->Activate(window);
  EXPECT_EQ(windows_->ActiveWindow(), WindowId{window});
  client_->CloseWindow(window);
  // Once the window is destroyed, reading gives nullopt rather than an empty title, and setting
  // fails.
  EXPECT_EQ(windows_->Title(WindowId{window}), std::nullopt);
  EXPECT_FALSE(windows_->SetTitle(WindowId{window}, "x"));
}

TEST_F(X11ForegroundTest, AForeignWindowCarriesTheCostThenGetsItsTitleBack) {
  const xcb_window_t editor = client_->OpenWindow();
  client_->SetProperty(editor, "_NET_WM_NAME", "UTF8_STRING", "Uređivač");
  client_->SetProperty(editor, "WM_NAME", "STRING", "Uredivac");
  const xcb_window_t counter = client_->OpenWindow();
  client_->SetProperty(counter, "WM_NAME", "STRING", "00:00:05");
  // The predicate marks counter as the program's own window, whose title must stay untouched.
  ForegroundTitle title(*windows_,
                        [counter](WindowId window) { return window == WindowId{counter}; });

  client_->Activate(editor);
  title.Update({"00:00:05", "0.18", "Kn", "12", "", "28800"});
  // The empty fifth field is left out: the title, TR, the time, then the cost with its currency,
  // the fourth field followed by %, and the last field, joined by commas.
  const std::string carried = "Uređivač - TR - 00:00:05, 0.18 Kn, 12 %, 28800";
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME"),
            std::make_pair(carried, std::string("UTF8_STRING")));
  // WM_NAME is rewritten with the UTF8_STRING type too.
  EXPECT_EQ(client_->Property(editor, "WM_NAME"),
            std::make_pair(carried, std::string("UTF8_STRING")));

  // Focus on the counter: the editor is restored, the counter untouched.
  client_->Activate(counter);
  title.Update({"00:00:06", "0.18", "Kn", "14", "", "28800"});
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME").first, "Uređivač");
  // Restoring writes the UTF-8 name into both properties, so WM_NAME no longer holds its old
  // STRING bytes.
  EXPECT_EQ(client_->Property(editor, "WM_NAME"),
            std::make_pair(std::string("Uređivač"), std::string("UTF8_STRING")));
  EXPECT_EQ(client_->Property(counter, "WM_NAME").first, "00:00:05");
  // The counter gets no _NET_WM_NAME of its own.
  EXPECT_EQ(client_->Property(counter, "_NET_WM_NAME").first, "");

  client_->Activate(editor);
  title.Update({"00:00:07", "0.18", "Kn", "16", "", "28800"});
  // Restore puts back the title that Update replaced.
  title.Restore();
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME").first, "Uređivač");
}

TEST(X11ForegroundAvailabilityTest, UnavailableWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  // DISPLAY is put back afterwards only when it was set.
  unsetenv("DISPLAY");
  EXPECT_FALSE(X11ForegroundWindows().IsAvailable());
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_FALSE(X11ForegroundWindows("/nonexistent/socket:0").IsAvailable());
}

}  // namespace
}  // namespace tarimetar
