/*
 * Starts the Qt application and runs the counter, returning its exit code.
 */
#include <QApplication>

#include "gui/counter/counter_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return tarimetar::RunCounter(app);
}
