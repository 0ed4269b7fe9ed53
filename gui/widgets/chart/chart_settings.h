#pragma once

namespace tarimetar {

// How a chart is seen in its 3D view. Rotation and elevation run from 270 to
// 360 degrees: 360 looks straight at the chart, smaller angles turn it to
// show its right side (rotation) and its top (elevation). Zoom scales the
// turned box inside the plot area; depth is the box's depth as a share of
// its size.
struct Chart3DSettings {
  bool enabled = true;
  int rotation = 350;
  int elevation = 348;
  int zoomPercent = 82;
  int depthPercent = 50;
  bool perspective = true;
  bool operator==(const Chart3DSettings&) const = default;
};

}  // namespace tarimetar
