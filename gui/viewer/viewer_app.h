#pragma once

#include <QString>

class QApplication;

namespace tarimetar {

// The request another program sends a running viewer after it changed the
// stored language: the viewer selects the stored language again and
// translates its window.
inline constexpr char kViewerRetranslateRequest[] = "retranslate";

// The viewer's single-instance name: "TVAVavodivavuApp" (or
// $TARIMETAR_VIEWER_INSTANCE_NAME) with the user id.
QString ViewerInstanceName();
// Asks a running viewer of this user to translate itself again; false when
// none runs. Returns at once when there is none.
bool RequestViewerRetranslate();

// The trstat program: one instance per user (a later start brings the
// running one to the front and ends), the log named on the command line or
// the data directory's, the user's settings and the language library of
// the program directory.
int RunViewer(QApplication& app);

}  // namespace tarimetar
