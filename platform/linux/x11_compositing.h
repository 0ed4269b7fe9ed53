#pragma once

#include <string>

namespace tarimetar {

// Whether a compositing manager runs on the X display's default screen: it
// owns the selection _NET_WM_CM_S<screen>. displayName empty means
// $DISPLAY; false when there is no display.
bool X11CompositingManagerRunning(const std::string& displayName = std::string());

}  // namespace tarimetar
