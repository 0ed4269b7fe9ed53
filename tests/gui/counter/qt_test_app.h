#pragma once

#include <QApplication>

namespace tarimetar::test {

// The one QApplication of a GUI test process, created on first use and kept
// to the end of the process.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "tarimetar-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  return *app;
}

}  // namespace tarimetar::test
