/*
 * Speaks to an X server through XCB as a separate client. It creates mapped windows on the first
 * screen, sets 8-bit properties on them and writes _NET_ACTIVE_WINDOW on the root window, then
 * reads properties back together with their type names. Property setters and window closing end
 * with a round trip, so code under test on its own connection sees their effect.
 */
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tarimetar::test {

// A plain X client standing for another program on the desktop: it opens
// windows, names them, plays the window manager's part of setting
// _NET_ACTIVE_WINDOW, and reads titles back.
class ForeignClient {
 public:
  // Uses the first root screen of the server's setup.
  explicit ForeignClient(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)),
        screen_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data) {}
  ~ForeignClient() { xcb_disconnect(connection_); }

  // Only flushes; a later round trip is what guarantees the server has created the window.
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
  // Format 8, so the length passed is the byte count of value; type is any atom name, such as
  // STRING or UTF8_STRING.
  void SetProperty(xcb_window_t window, const char* name, const char* type,
                   const std::string& value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(name), Atom(type), 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
    Sync();
  }
  // Format 32 with one item: the window id as the root's _NET_ACTIVE_WINDOW.
  void Activate(xcb_window_t window) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root,
                        Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
    Sync();
  }
  // The property's bytes and the name of its type ("" when it is not set).
  std::pair<std::string, std::string> Property(xcb_window_t window, const char* name) {
    // Asks for at most 4096 32-bit units from offset 0; longer values come back cut short.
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
  // only_if_exists is 0, so a name the server does not know yet is created; a failed reply gives
  // XCB_ATOM_NONE.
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

  // Owned by this object and disconnected in the destructor.
  xcb_connection_t* connection_;
  // Points into the connection's setup data, valid only while connection_ lives.
  xcb_screen_t* screen_;
};

}  // namespace tarimetar::test
