/*
 * Answers whether a compositing manager runs on an X display by opening a short-lived xcb
 * connection, asking who owns the _NET_WM_CM_S<screen> selection, and disconnecting again.
 * SelectionOwned interns the selection name as an atom and then asks for its owner. Owned puts
 * each reply, which xcb allocates with malloc, under a unique_ptr that frees it.
 */
#include "platform/linux/x11_compositing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarimetar {

namespace {

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply) {
  return {reply, &std::free};
}

bool SelectionOwned(xcb_connection_t* connection, const std::string& selection) {
  const auto atom = Owned(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(selection.size()),
                      selection.c_str()),
      nullptr));
  // A failed intern gives a null reply, since no error pointer is passed, and it counts as no
  // compositor.
  if (!atom) return false;
  const auto owner = Owned(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
  // An owner of XCB_WINDOW_NONE means no client holds the selection.
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace

bool X11CompositingManagerRunning(const std::string& displayName) {
  const char* display = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
  if (display == nullptr || *display == '\0') return false;
  int screen = 0;
  // xcb_connect stores the display's default screen, so ":0.1" gives 1 and the selection asked for
  // is _NET_WM_CM_S1.
  xcb_connection_t* connection = xcb_connect(display, &screen);
  const bool running = !xcb_connection_has_error(connection) &&
                       SelectionOwned(connection, "_NET_WM_CM_S" + std::to_string(screen));
  // Runs even after a connection error, because xcb_connect returns an object that must be
  // released in every case.
  xcb_disconnect(connection);
  return running;
}

}  // namespace tarimetar
