#pragma once

class QApplication;

namespace tarimetar {

// Runs the counter program in app: one instance per user, the main window
// and tray icon, ended by Exit, a termination signal or the session's end.
// Returns the exit code.
int RunCounter(QApplication& app);

}  // namespace tarimetar
