/*
 * Draws a status bar of panels laid out left to right by their set widths; the last panel always
 * stretches to the bar's right edge. Each panel is painted as a sunken bevel holding one line of
 * text. Children can be anchored to a panel's right end. They are placed again whenever the widths
 * or the bar's size change, and children deleted elsewhere are dropped first. A size grip, at most
 * as tall as the bar, sits in the bottom-right corner.
 */
#include "gui/widgets/tr_status_bar.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QSizeGrip>

namespace tarimetar {

namespace {

// Panels are separated by a 2-pixel gap and start 2 pixels below the top,
// so the sunken bevel leaves a 15-pixel high inside from y = 3.
constexpr int kPanelGap = 2;
constexpr int kPanelTop = 2;
// The horizontal inset of a panel's text inside its bevel.
constexpr int kTextIndent = 3;

}  // namespace

TRStatusBar::TRStatusBar(QWidget* parent) : QWidget(parent), sizeGrip_(new QSizeGrip(this)) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAutoFillBackground(true);
  placeSizeGrip();
}

void TRStatusBar::setPanelWidths(const QList<int>& widths) {
  // Resizing keeps the texts of the panels that remain; new panels start with empty text.
  panels_.resize(widths.size());
  for (qsizetype index = 0; index < widths.size(); ++index) panels_[index].width = widths[index];
  placeAnchoredChildren();
  update();
}

int TRStatusBar::panelLeft(int panel) const {
  int left = 0;
  // This is the sum of the widths before the panel; for a panel past the end it is the sum of all
  // widths. With widths {100, 50, 80}, panel 2 starts at 150.
  for (int index = 0; index < panel && index < panelCount(); ++index) left += panels_[index].width;
  return left;
}

int TRStatusBar::panelRight(int panel) const {
  if (!isPanel(panel)) return 0;
  // The last panel's stored width is ignored: in a 400-wide bar, panel 2 of the example spans
  // 150..400.
  if (panel == panelCount() - 1) return width();
  return panelLeft(panel) + panels_[panel].width;
}

QString TRStatusBar::panelText(int panel) const {
  return isPanel(panel) ? panels_[panel].text : QString();
}

void TRStatusBar::setPanelText(int panel, const QString& text) {
  // Unchanged text causes no repaint, and a change repaints only that panel's frame.
  if (!isPanel(panel) || panels_[panel].text == text) return;
  panels_[panel].text = text;
  update(panelFrame(panel));
}

void TRStatusBar::setSizeGripEnabled(bool enabled) {
  sizeGrip_->setVisible(enabled);
  update();
}

// isHidden reflects the setting even while the bar itself is not shown.
bool TRStatusBar::isSizeGripEnabled() const { return !sizeGrip_->isHidden(); }

void TRStatusBar::anchorToPanelEnd(QWidget* child, int panel, int rightMargin, int top) {
  if (child->parentWidget() != this) child->setParent(this);
  // An anchor to a panel that does not exist yet is kept and placed once widths create that panel.
  anchors_.append({child, panel, rightMargin, top});
  placeAnchoredChildren();
}

QRect TRStatusBar::panelFrame(int panel) const {
  const int left = panelLeft(panel);
  // The gap is cut from every panel but the last. A 100-wide first panel gets a 98-wide frame.
  const int right = panelRight(panel) - (panel == panelCount() - 1 ? 0 : kPanelGap);
  return QRect(left, kPanelTop, std::max(right - left, 0), height() - kPanelTop);
}

void TRStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int panel = 0; panel < panelCount(); ++panel) {
    const QRect frame = panelFrame(panel);
    // The frame is a one-pixel sunken bevel in the widget's palette.
    qDrawShadePanel(&painter, frame, palette(), true, 1);
    const QRect inside = frame.adjusted(kTextIndent, 1, -kTextIndent, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     panels_[panel].text);
  }
}

void TRStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The last panel follows the bar's width, so children anchored to it must move.
  placeAnchoredChildren();
  placeSizeGrip();
}

void TRStatusBar::placeAnchoredChildren() {
  // A child deleted before the bar is dropped from the layout.
  anchors_.removeIf([](const Anchor& anchor) { return anchor.child.isNull(); });
  for (const Anchor& anchor : anchors_) {
    if (!isPanel(anchor.panel)) continue;
    // The child's right edge sits rightMargin pixels inside the panel's right end.
    const int left = panelRight(anchor.panel) - anchor.child->width() - anchor.rightMargin;
    anchor.child->move(left, anchor.top);
  }
}

void TRStatusBar::placeSizeGrip() {
  // The grip keeps its size hint but is never larger than a square of the bar's height.
  const QSize size = sizeGrip_->sizeHint().boundedTo(QSize(height(), height()));
  sizeGrip_->setGeometry(width() - size.width(), height() - size.height(), size.width(),
                         size.height());
}

}  // namespace tarimetar
