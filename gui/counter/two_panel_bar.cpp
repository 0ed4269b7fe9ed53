/*
 * Builds a fixed-height bar of two sunken label panels that share the width equally until the
 * first is given a fixed width. Panels are reached by index through panel(), which turns any index
 * other than 0 or 1 into no panel, so text gives an empty string and setText does nothing.
 */
#include "gui/counter/two_panel_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarimetar {

namespace {

QLabel* NewPanel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMargin(0);
  label->setIndent(3);
  label->setMinimumWidth(0);
  // An ignored horizontal policy keeps long text from widening the panel; the layout alone sets
  // its width.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return label;
}

}  // namespace

TwoPanelBar::TwoPanelBar(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 1, 0, 0);
  layout->setSpacing(2);
  for (int index = 0; index < 2; ++index) {
    panels_[index] = NewPanel(name + QStringLiteral("_panel%1").arg(index), this);
    // One pixel less than the bar, matching the layout's 1-pixel top margin: 19 - 1 = 18.
    panels_[index]->setFixedHeight(kHeight - 1);
    // Stretch 1 on both panels splits the width in halves.
    layout->addWidget(panels_[index], 1);
  }
}

QLabel* TwoPanelBar::panel(int index) const {
  return (index == 0 || index == 1) ? panels_[index] : nullptr;
}

QString TwoPanelBar::text(int panelIndex) const {
  const QLabel* label = panel(panelIndex);
  return label ? label->text() : QString();
}

void TwoPanelBar::setText(int panelIndex, const QString& text) {
  if (QLabel* label = panel(panelIndex)) label->setText(text);
}

// An ignored size policy would let the layout give the panel no room and
// lay the second panel over it.
void TwoPanelBar::setFirstPanelWidth(int width) {
  panels_[0]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  panels_[0]->setFixedWidth(width);
  // The constructor's QHBoxLayout; removing panel 0's stretch leaves panel 1 all remaining width.
  auto* box = static_cast<QHBoxLayout*>(layout());
  box->setStretch(0, 0);
}

void TwoPanelBar::addGauge(int panelIndex, QWidget* gauge, int rightMargin) {
  QLabel* label = panel(panelIndex);
  if (label == nullptr) return;
  // The layout goes on the label itself; the leading stretch pushes the gauge to the panel's right
  // end.
  auto* box = new QHBoxLayout(label);
  box->setContentsMargins(0, 1, rightMargin, 1);
  box->addStretch(1);
  box->addWidget(gauge);
}

void TwoPanelBar::setCentered(bool centered) {
  const Qt::Alignment alignment =
      (centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  // Both panels always share one alignment, vertically centred either way.
  for (QLabel* label : panels_) label->setAlignment(alignment);
}

}  // namespace tarimetar
