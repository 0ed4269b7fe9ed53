#pragma once

#include <QDialog>

#include "domain/ports/text_source.h"

namespace tarimetar {

// The About window: product name, version and what the program does, in
// the selected language.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  AboutDialog(QWidget* parent, const TextSource& texts);
};

}  // namespace tarimetar
