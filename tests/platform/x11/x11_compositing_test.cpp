/*
 * Checks X11CompositingManagerRunning against a private Xvfb server, by having a second connection
 * take and then drop the compositing manager selection of screen 0.
 */
#include "platform/linux/x11_compositing.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "tests/platform/x11/xvfb.h"

namespace tarimetar {
namespace {

// Takes the compositing manager's selection of screen 0, as a compositor
// does, for as long as the connection lives.
void ActAsCompositor(xcb_connection_t* connection) {
  // An input-only 1x1 window is enough to own a selection.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
  const char* name = "_NET_WM_CM_S0";
  auto* atom = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
  std::free(atom);
  // A round trip, so the ownership is in place before the check.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

TEST(X11CompositingTest, SeesTheCompositingManagersSelection) {
  test::Xvfb xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  EXPECT_FALSE(X11CompositingManagerRunning(xvfb.display()));
  xcb_connection_t* compositor = xcb_connect(xvfb.display().c_str(), nullptr);
  ActAsCompositor(compositor);
  EXPECT_TRUE(X11CompositingManagerRunning(xvfb.display()));
  // Closing the connection destroys its window, which frees the selection.
  xcb_disconnect(compositor);
  EXPECT_FALSE(X11CompositingManagerRunning(xvfb.display()));
  // An unreachable display reports false.
  EXPECT_FALSE(X11CompositingManagerRunning("/nonexistent/socket:0"));
}

}  // namespace
}  // namespace tarimetar
