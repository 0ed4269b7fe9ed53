#pragma once

#include <QString>

class QWidget;

namespace tarimetar {

// Gives a widget the language's font family, keeping its size and style.
void SetFontFamily(QWidget& widget, const QString& family);

}  // namespace tarimetar
