#pragma once

// Turning the three-dimensional statistics chart with the mouse: dragging
// sideways changes its rotation, dragging up and down its elevation, by half
// a degree per pixel, both kept within 270..360 degrees.
namespace tarimetar {

// The 3D view of a chart control, as the rotation needs it.
class Chart3DView {
 public:
  virtual ~Chart3DView() = default;
  virtual bool Is3D() const = 0;
  virtual int Rotation() const = 0;
  virtual int Elevation() const = 0;
  virtual void SetRotation(int degrees) = 0;
  virtual void SetElevation(int degrees) = 0;
};

inline constexpr int kMainChartIndex = 0;
inline constexpr int kPieChartIndex = 5;
inline constexpr int kMinViewAngle = 270;
inline constexpr int kMaxViewAngle = 360;

// The angle reached from `remembered` after the pointer moved by `pixels`:
// plus half the move (truncated toward zero), limited to 270..360.
int RotatedAngle(int remembered, long long pixels);

class TChartClass {
 public:
  TChartClass() = default;
  virtual ~TChartClass() = default;
  TChartClass(const TChartClass&) = delete;
  TChartClass& operator=(const TChartClass&) = delete;

  // Index 0 registers the main chart, 5 the pie chart; others are ignored.
  void SetChart(int index, Chart3DView* chart);
  // nullptr for an index without a chart.
  Chart3DView* GetChart(int index) const;

  void BeginRotate(int index, int x, int y);
  // Only while rotating, with a chart under the index whose 3D view is on.
  void Rotate(int index, int x, int y);
  void EndRotate() { rotating_ = false; }
  bool IsRotating() const { return rotating_; }

 private:
  Chart3DView* mainChart_ = nullptr;
  Chart3DView* pieChart_ = nullptr;
  bool rotating_ = false;
  int startX_ = 0;
  int startY_ = 0;
  int startRotation_ = 0;
  int startElevation_ = 0;
};

}  // namespace tarimetar
