#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "domain/foreground/foreground_title.h"
#include "platform/linux/x11_foreground_window.h"
#include "tests/platform/x11/xvfb.h"

namespace tarimetar {
namespace {

// A plain X client standing for another program on the desktop: it opens
// windows, names them, plays the window manager's part of setting
// _NET_ACTIVE_WINDOW, and reads titles back.
class ForeignClient {
 public:
  explicit ForeignClient(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)),
        screen_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data) {}
  ~ForeignClient() { xcb_disconnect(connection_); }

  xcb_window_t OpenWindow() {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 100, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    return window;
  }
  void CloseWindow(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    Sync();
  }
  void SetProperty(xcb_window_t window, const char* name, const char* type,
                   const std::string& value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(name), Atom(type), 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
    Sync();
  }
  void Activate(xcb_window_t window) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root,
                        Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
    Sync();
  }
  // The property's bytes and the name of its type ("" when it is not set).
  std::pair<std::string, std::string> Property(xcb_window_t window, const char* name) {
    const auto cookie =
        xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {
        std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))),
        AtomName(reply->type)};
  }

 private:
  xcb_atom_t Atom(const char* name) {
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  std::string AtomName(xcb_atom_t atom) {
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr),
        &std::free);
    return reply ? std::string(xcb_get_atom_name_name(reply.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())))
                 : std::string();
  }
  // A round trip, so the server has applied every request sent before.
  void Sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
};

class X11ForegroundTest : public testing::Test {
 protected:
  void SetUp() override {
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
  const Case cases[] = {
      {"both names", "Uređivač – bilješke", "Uredivac", "STRING", "Uređivač – bilješke"},
      {"Latin-1 WM_NAME only", nullptr, "Caf\xE9", "STRING", "Café"},
      {"UTF-8 WM_NAME only", nullptr, "Čitač", "UTF8_STRING", "Čitač"},
      {"no name", nullptr, "", nullptr, ""},
  };
  for (const Case& c : cases) {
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
  EXPECT_EQ(windows_->Title(WindowId{window}), std::nullopt);
  EXPECT_FALSE(windows_->SetTitle(WindowId{window}, "x"));
}

TEST_F(X11ForegroundTest, AForeignWindowCarriesTheCostThenGetsItsTitleBack) {
  const xcb_window_t editor = client_->OpenWindow();
  client_->SetProperty(editor, "_NET_WM_NAME", "UTF8_STRING", "Uređivač");
  client_->SetProperty(editor, "WM_NAME", "STRING", "Uredivac");
  const xcb_window_t counter = client_->OpenWindow();
  client_->SetProperty(counter, "WM_NAME", "STRING", "00:00:05");
  ForegroundTitle title(*windows_,
                        [counter](WindowId window) { return window == WindowId{counter}; });

  client_->Activate(editor);
  title.Update({"00:00:05", "0.18", "Kn", "12", "", "28800"});
  const std::string carried = "Uređivač - TR - 00:00:05, 0.18 Kn, 12 %, 28800";
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME"),
            std::make_pair(carried, std::string("UTF8_STRING")));
  EXPECT_EQ(client_->Property(editor, "WM_NAME"),
            std::make_pair(carried, std::string("UTF8_STRING")));

  // Focus on the counter: the editor is restored, the counter untouched.
  client_->Activate(counter);
  title.Update({"00:00:06", "0.18", "Kn", "14", "", "28800"});
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME").first, "Uređivač");
  EXPECT_EQ(client_->Property(editor, "WM_NAME"),
            std::make_pair(std::string("Uređivač"), std::string("UTF8_STRING")));
  EXPECT_EQ(client_->Property(counter, "WM_NAME").first, "00:00:05");
  EXPECT_EQ(client_->Property(counter, "_NET_WM_NAME").first, "");

  client_->Activate(editor);
  title.Update({"00:00:07", "0.18", "Kn", "16", "", "28800"});
  title.Restore();
  EXPECT_EQ(client_->Property(editor, "_NET_WM_NAME").first, "Uređivač");
}

TEST(X11ForegroundAvailabilityTest, UnavailableWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  EXPECT_FALSE(X11ForegroundWindows().IsAvailable());
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_FALSE(X11ForegroundWindows("/nonexistent/socket:0").IsAvailable());
}

}  // namespace
}  // namespace tarimetar
