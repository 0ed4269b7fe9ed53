#pragma once

#include <QFont>
#include <vector>

#include "gui/widgets/chart/chart_layout.h"

class QPaintDevice;
class QPainter;

// Draws a laid-out chart with QPainter: walls, grid, axes and their
// labels, lit 3D boxes and ribbons or flat bars and traces, the pie as a
// disc, marks, legend and title.
namespace tarimetar {

struct ChartFonts {
  QFont text;
  QFont title;
};

// Text sizes of the fonts as drawn on `device` (nullptr: the screen).
ChartTextMetrics MetricsFor(const ChartFonts& fonts, QPaintDevice* device);

// The order in which 3D bars are painted: each after those it may cover.
std::vector<const BarBox*> BarsFarToNear(const ChartLayout& layout);

void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartFonts& fonts);

}  // namespace tarimetar
