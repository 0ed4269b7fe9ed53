#include <QApplication>
#include <iostream>

#include "common/info_options.h"
#include "gui/viewer/viewer_app.h"

int main(int argc, char** argv) {
  // Answered before the window system is touched, so they work anywhere.
  const tarimetar::ProgramInfo info{"trstat", "trstat [LOG | --help | --version]"};
  if (const auto code = tarimetar::AnswerInfoOption(argc, argv, info, std::cout)) return *code;
  QApplication app(argc, argv);
  return tarimetar::RunViewer(app);
}
