#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tarimetar {

// One display line of the main window: a 19-pixel status bar with two sunken
// text panels. The panels are named "<bar>_panel0" and "<bar>_panel1".
class TwoPanelBar : public QWidget {
  Q_OBJECT

 public:
  TwoPanelBar(const QString& name, QWidget* parent);

  QString text(int panel) const;
  void setText(int panel, const QString& text);
  // Panel 0 gets a fixed width; panel 1 takes the rest.
  void setFirstPanelWidth(int width);
  void setCentered(bool centered);
  // Places a widget at the right end of a panel, rightMargin pixels from
  // the panel's right edge; the panel keeps its text.
  void addGauge(int panel, QWidget* gauge, int rightMargin);

  static constexpr int kHeight = 19;

 private:
  QLabel* panel(int index) const;

  QLabel* panels_[2];
};

}  // namespace tarimetar
