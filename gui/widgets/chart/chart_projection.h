#pragma once

#include <QPointF>
#include <QRectF>

// The 3D view of the chart's box: world coordinates (categories across,
// values up, series rows into the depth) scaled to a box of pixels, turned
// by yaw about the vertical axis and pitch about the horizontal one, seen
// with or without perspective, and fitted into a target rectangle.
namespace tarimetar {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct ViewParams {
  double yawDegrees = 0;    // 0 straight on; positive shows the right side
  double pitchDegrees = 0;  // 0 straight on; positive shows the top
  bool perspective = false;
  double zoom = 1.0;        // of the fitted box, about the target's centre
};

// The yaw and pitch of a rotation and an elevation of 270..360 degrees.
double YawOfRotation(int rotation);
double PitchOfElevation(int elevation);

class ChartProjection {
 public:
  // The identity: world x, y are screen x and y.
  ChartProjection() = default;
  // worldMin..worldMax is the chart box; pixels its size before turning.
  ChartProjection(const Vec3& worldMin, const Vec3& worldMax, const Vec3& pixels,
                  const ViewParams& view, const QRectF& target);

  QPointF Project(const Vec3& world) const;
  // Distance from the viewer along the line of sight: larger is farther.
  double Depth(const Vec3& world) const;
  // Whether a face with this outward normal (in world directions) faces
  // the viewer; the face's centre is given in world coordinates.
  bool FacesViewer(const Vec3& centre, const Vec3& normal) const;

 private:
  Vec3 ToCamera(const Vec3& world) const;
  Vec3 Turn(const Vec3& v) const;
  QPointF Flatten(const Vec3& camera) const;

  Vec3 worldMin_;
  Vec3 worldSize_{1, 1, 1};
  Vec3 pixels_{1, 1, 1};
  double cosYaw_ = 1, sinYaw_ = 0, cosPitch_ = 1, sinPitch_ = 0;
  double eyeDistance_ = 0;  // 0: no perspective
  double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
  bool identity_ = true;
};

}  // namespace tarimetar
