/*
 * Implements the foreground-window port over one xcb connection that the constructor opens, with
 * the EWMH atoms interned once. Each query first checks connected_, so a missing display or a
 * failed setup makes the methods return None, nothing or false. Title reads _NET_WM_NAME and falls
 * back to WM_NAME, turning a non-UTF-8 WM_NAME into UTF-8. SetTitle writes both properties,
 * writing WM_NAME as Latin-1 when the text fits, and reports success only after checking both
 * requests. The two converters handle only the code points 0 to 0xFF.
 */
#include "platform/linux/x11_foreground_window.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarimetar {

namespace {

// xcb replies are malloc'ed and released with free().
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// Each byte of 0x80 or more becomes two UTF-8 bytes: 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|(0xE9&0x3F) = 0xA9.
std::string Latin1ToUtf8(const char* bytes, int length) {
  std::string text;
  for (int index = 0; index < length; ++index) {
    const auto byte = static_cast<unsigned char>(bytes[index]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// WM_NAME is Latin-1 (type STRING) when the text allows it; otherwise the
// UTF-8 bytes go with type UTF8_STRING, as most toolkits write it.
std::optional<std::string> Utf8ToLatin1(const std::string& text) {
  std::string latin1;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
    } else if ((byte == 0xC2 || byte == 0xC3) && index + 1 < text.size()) {
      // The lead byte 0xC2 or 0xC3 carries the top two bits of a code point in 0x80–0xFF, so 0xC3
      // 0xA9 gives ((0xC3&3)<<6)|0x29 = 0xE9.
      const auto next = static_cast<unsigned char>(text[++index]);
      latin1 += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
    } else {
      // Any other non-ASCII byte, or 0xC2 or 0xC3 as the last byte, means the text cannot be
      // written as Latin-1.
      return std::nullopt;
    }
  }
  return latin1;
}

// Returns empty when neither the argument nor $DISPLAY names a display, and the constructor treats
// that as unavailable.
std::string EffectiveDisplay(const std::string& displayName) {
  if (!displayName.empty()) return displayName;
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// WindowId carries the X window number unchanged, which is the inverse of the cast in
// ActiveWindow.
xcb_window_t XWindow(WindowId window) { return static_cast<xcb_window_t>(window); }

}  // namespace

X11ForegroundWindows::X11ForegroundWindows(const std::string& displayName) {
  const std::string display = EffectiveDisplay(displayName);
  // With no display, connection_ stays null and connected_ stays false.
  if (display.empty()) return;
  connection_ = xcb_connect(display.c_str(), &screen_);
  // A failed connection is still kept in connection_ so that the destructor releases it, while
  // connected_ stays false.
  if (xcb_connection_has_error(connection_)) return;
  xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
  // connected_ becomes true only when every EWMH atom reply arrived, and every other method
  // depends on it.
  connected_ = xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) != 0;
}

X11ForegroundWindows::~X11ForegroundWindows() {
  // The EWMH state is wiped only after a successful init, but the connection is released whenever
  // one was opened.
  if (connected_) xcb_ewmh_connection_wipe(&ewmh_);
  if (connection_) xcb_disconnect(connection_);
}

WindowId X11ForegroundWindows::ActiveWindow() {
  if (!connected_) return WindowId::None;
  xcb_window_t active = XCB_WINDOW_NONE;
  const auto cookie = xcb_ewmh_get_active_window(&ewmh_, screen_);
  // When the root window has no _NET_ACTIVE_WINDOW or the request fails, no window is reported.
  if (!xcb_ewmh_get_active_window_reply(&ewmh_, cookie, &active, nullptr)) return WindowId::None;
  return static_cast<WindowId>(active);
}

std::optional<std::string> X11ForegroundWindows::Title(WindowId window) {
  if (!connected_ || window == WindowId::None) return std::nullopt;
  // WM_NAME is read only when there is no _NET_WM_NAME reply. An empty _NET_WM_NAME is still used.
  if (auto name = NetWmName(XWindow(window))) return name;
  return WmName(XWindow(window));
}

std::optional<std::string> X11ForegroundWindows::NetWmName(xcb_window_t window) {
  xcb_ewmh_get_utf8_strings_reply_t name{};
  const auto cookie = xcb_ewmh_get_wm_name(&ewmh_, window);
  if (!xcb_ewmh_get_wm_name_reply(&ewmh_, cookie, &name, nullptr)) return std::nullopt;
  // The reply's strings are not NUL-terminated, so the byte count from the reply sets the length.
  std::string text(name.strings, name.strings_len);
  xcb_ewmh_get_utf8_strings_reply_wipe(&name);
  // The property may hold a terminating NUL.
  if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

// Nothing when the window is gone; an empty title when it has no name.
std::optional<std::string> X11ForegroundWindows::WmName(xcb_window_t window) {
  // The length is counted in 32-bit units, so at most 4096 bytes of WM_NAME are read and longer
  // titles are cut.
  const auto cookie = xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME,
                                       XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  xcb_generic_error_t* error = nullptr;
  const auto reply = Owned(xcb_get_property_reply(connection_, cookie, &error));
  // The error is released at once, because only whether a reply came back matters.
  std::free(error);
  if (!reply) return std::nullopt;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  // A UTF8_STRING value is kept as it is. Any other property type is read as Latin-1.
  if (reply->type == ewmh_.UTF8_STRING) return std::string(bytes, static_cast<std::size_t>(length));
  return Latin1ToUtf8(bytes, length);
}

bool X11ForegroundWindows::SetTitle(WindowId window, const std::string& title) {
  if (!connected_ || window == WindowId::None) return false;
  // This is a byte count of the UTF-8 text.
  const auto length = static_cast<std::uint32_t>(title.size());
  const auto netName = xcb_ewmh_set_wm_name_checked(&ewmh_, XWindow(window), length, title.data());
  const auto latin1 = Utf8ToLatin1(title);
  const std::string& wmName = latin1 ? *latin1 : title;
  // When the title has characters outside Latin-1, WM_NAME gets the UTF-8 bytes with type
  // UTF8_STRING.
  const xcb_atom_t wmNameType = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : ewmh_.UTF8_STRING;
  const auto wmNameCookie = xcb_change_property_checked(
      connection_, XCB_PROP_MODE_REPLACE, XWindow(window), XCB_ATOM_WM_NAME, wmNameType, 8,
      static_cast<std::uint32_t>(wmName.size()), wmName.data());
  // Both requests are sent before either is checked. Each check waits for its answer, and each
  // error is allocated by xcb and freed below.
  xcb_generic_error_t* netNameError = xcb_request_check(connection_, netName);
  xcb_generic_error_t* wmNameError = xcb_request_check(connection_, wmNameCookie);
  const bool set = netNameError == nullptr && wmNameError == nullptr;
  std::free(netNameError);
  std::free(wmNameError);
  return set;
}

}  // namespace tarimetar
