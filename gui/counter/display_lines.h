#pragma once

#include <QString>

class QWidget;

namespace tarimetar {

// The main window's display lines are two-panel bars of two kinds: the plain
// ones and the rate line, which also holds the gauges. These read and write
// a panel's text whatever the kind; `bar` is the line's widget.
QString DisplayLineText(const QWidget* bar, int panel);
void SetDisplayLineText(QWidget* bar, int panel, const QString& text);

// The text of a panel of the line named `line` among window's children.
QString DisplayLineText(const QWidget& window, const char* line, int panel);

}  // namespace tarimetar
