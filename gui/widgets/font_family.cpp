#include "gui/widgets/font_family.h"

#include <QWidget>

namespace tarimetar {

// Copies the widget's font, replaces only its family and sets the font back.
void SetFontFamily(QWidget& widget, const QString& family) {
  QFont font = widget.font();
  font.setFamily(family);
  widget.setFont(font);
}

}  // namespace tarimetar
