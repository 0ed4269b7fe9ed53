#include <QApplication>

#include "gui/viewer/viewer_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return tarimetar::RunViewer(app);
}
