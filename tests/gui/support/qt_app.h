#pragma once

#include <QApplication>

namespace tarimetar::testing {

// The one QApplication of a GUI test process, created on first use.
inline QApplication& GuiApplication() {
  static int argc = 1;
  static char name[] = "tarimetar-gui-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tarimetar::testing
