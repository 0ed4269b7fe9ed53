/*
 * Turns a registered 3D chart by mouse drag. BeginRotate records the pointer position and the
 * chart's angles, each Rotate recomputes both angles from those remembered values and the total
 * pointer movement, and EndRotate stops the drag.
 */
#include "domain/viewer/chart_rotation.h"

#include <algorithm>

namespace tarimetar {

int RotatedAngle(int remembered, long long pixels) {
  // Example: a remembered angle of 300 and a move of 45 pixels give 300 + 22 = 322; a move of -101
  // gives 250, which is raised to 270.
  const long long angle = remembered + pixels / 2;
  return static_cast<int>(std::clamp<long long>(angle, kMinViewAngle, kMaxViewAngle));
}

void TChartClass::SetChart(int index, Chart3DView* chart) {
  if (index == kMainChartIndex) mainChart_ = chart;
  if (index == kPieChartIndex) pieChart_ = chart;
}

Chart3DView* TChartClass::GetChart(int index) const {
  if (index == kMainChartIndex) return mainChart_;
  if (index == kPieChartIndex) return pieChart_;
  return nullptr;
}

void TChartClass::BeginRotate(int index, int x, int y) {
  rotating_ = true;
  startX_ = x;
  startY_ = y;
  if (const Chart3DView* chart = GetChart(index)) {
    startRotation_ = chart->Rotation();
    startElevation_ = chart->Elevation();
  }
}

// Moving right turns the chart further, moving down lowers the view.
void TChartClass::Rotate(int index, int x, int y) {
  Chart3DView* chart = GetChart(index);
  if (!rotating_ || chart == nullptr || !chart->Is3D()) return;
  chart->SetRotation(RotatedAngle(startRotation_, static_cast<long long>(x) - startX_));
  // The y difference is negated because screen y grows downward, so dragging down lowers the
  // elevation.
  chart->SetElevation(RotatedAngle(startElevation_, -(static_cast<long long>(y) - startY_)));
}

}  // namespace tarimetar
