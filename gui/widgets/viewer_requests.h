#pragma once

#include <QString>

// How other programs reach a running statistics viewer: its single-instance
// name and the requests it takes over that channel besides opening its
// window.
namespace tarimetar {

// Sent after the stored language changed (the counter's options dialog):
// the viewer selects the stored language again and translates its window.
inline constexpr char kViewerRetranslateRequest[] = "retranslate";

// "TVAVavodivavuApp" (or $TARIMETAR_VIEWER_INSTANCE_NAME) with the user id.
QString ViewerInstanceName();
// Asks this user's running viewer to translate itself again; false, at
// once, when none runs.
bool RequestViewerRetranslate();

}  // namespace tarimetar
