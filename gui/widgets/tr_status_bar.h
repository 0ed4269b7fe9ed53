#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSizeGrip;

namespace tarimetar {

// A status bar of sunken text panels that also holds child controls, such as
// gauges, placed over its panels. Each panel but the last has a fixed width;
// the last one reaches the right edge of the bar. Children are clipped to
// the bar like any Qt child widget.
class TRStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit TRStatusBar(QWidget* parent = nullptr);

  // One entry per panel; the last panel reaches the bar's right edge
  // whatever its entry says.
  void setPanelWidths(const QList<int>& widths);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  // The panel's left and right edge in the bar: the right edge of a panel
  // is the sum of the widths so far, the bar's width for the last one.
  int panelLeft(int panel) const;
  int panelRight(int panel) const;
  QString panelText(int panel) const;
  void setPanelText(int panel, const QString& text);

  void setSizeGripEnabled(bool enabled);
  bool isSizeGripEnabled() const;

  // Keeps a child widget at the right end of a panel: its left edge is
  // rightMargin pixels plus its own width left of the panel's right edge,
  // its top `top` pixels below the bar's top. Re-applied on every resize.
  void anchorToPanelEnd(QWidget* child, int panel, int rightMargin, int top);

  static constexpr int kHeight = 19;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Panel {
    int width = 0;
    QString text;
  };
  struct Anchor {
    QPointer<QWidget> child;
    int panel;
    int rightMargin;
    int top;
  };

  bool isPanel(int panel) const { return panel >= 0 && panel < panelCount(); }
  QRect panelFrame(int panel) const;
  void placeAnchoredChildren();
  void placeSizeGrip();

  QList<Panel> panels_;
  QList<Anchor> anchors_;
  QSizeGrip* sizeGrip_;
};

}  // namespace tarimetar
