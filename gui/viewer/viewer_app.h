#pragma once

#include "gui/widgets/viewer_requests.h"

class QApplication;

namespace tarimetar {

// The trstat program: one instance per user (a later start brings the
// running one to the front and ends), the log named on the command line or
// the data directory's, the user's settings and the language library of
// the program directory.
int RunViewer(QApplication& app);

}  // namespace tarimetar
