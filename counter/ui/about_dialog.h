#pragma once

#include <QDialog>

namespace tarimetar {

// The About window: program name, version and what the program does.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);
};

}  // namespace tarimetar
