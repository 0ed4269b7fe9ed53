/*
 * Maps chart world coordinates to screen points. The constructor normalises the box to a centred
 * pixel box and turns it by yaw and then pitch. It then projects the eight corners and derives a
 * scale and offset that fit them into the target. Project, Depth and FacesViewer all start from
 * ToCamera, and they need that constructor set-up; a default-constructed projection passes x and y
 * straight through. Callers must build it with the final target, since the fit depends on it.
 */
#include "gui/widgets/chart/chart_projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarimetar {

namespace {

// The eye stands this many box sizes in front of the box's centre: a mild
// perspective that keeps the far edges readable.
constexpr double kEyeDistanceInBoxes = 6.0;

// Converts degrees to radians for std::cos and std::sin.
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A zero or near-zero extent becomes 1, so a flat box never divides by zero; its points then all
// map to one plane.
double SafeExtent(double extent) { return std::abs(extent) > 1e-12 ? extent : 1.0; }

}  // namespace

// 360 maps to 0 and smaller angles to positive turns. For example, a rotation of 350 gives a yaw
// of 10 and an elevation of 348 gives a pitch of 12; values outside 270..360 are clamped first.
double YawOfRotation(int rotation) { return 360.0 - std::clamp(rotation, 270, 360); }
double PitchOfElevation(int elevation) { return 360.0 - std::clamp(elevation, 270, 360); }

ChartProjection::ChartProjection(const Vec3& worldMin, const Vec3& worldMax, const Vec3& pixels,
                                 const ViewParams& view, const QRectF& target)
    : worldMin_(worldMin),
      worldSize_{SafeExtent(worldMax.x - worldMin.x), SafeExtent(worldMax.y - worldMin.y),
                 SafeExtent(worldMax.z - worldMin.z)},
      pixels_(pixels),
      cosYaw_(std::cos(Radians(view.yawDegrees))),
      sinYaw_(std::sin(Radians(view.yawDegrees))),
      cosPitch_(std::cos(Radians(view.pitchDegrees))),
      sinPitch_(std::sin(Radians(view.pitchDegrees))),
      identity_(false) {
  // The eye distance grows with the largest pixel extent, at least 1, so the perspective strength
  // does not depend on the box's size.
  if (view.perspective) {
    eyeDistance_ = kEyeDistanceInBoxes * std::max({pixels.x, pixels.y, pixels.z, 1.0});
  }
  // These hold the bounding rectangle of the eight projected box corners; the first corner seeds
  // all four.
  double left = 0, right = 0, top = 0, bottom = 0;
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the corner index pick min or max on x, y and z, so 0..7 covers every
    // corner once.
    const Vec3 w{(corner & 1) ? worldMax.x : worldMin.x, (corner & 2) ? worldMax.y : worldMin.y,
                 (corner & 4) ? worldMax.z : worldMin.z};
    const QPointF p = Flatten(ToCamera(w));
    left = first ? p.x() : std::min(left, p.x());
    right = first ? p.x() : std::max(right, p.x());
    top = first ? p.y() : std::min(top, p.y());
    bottom = first ? p.y() : std::max(bottom, p.y());
    first = false;
  }
  // Each axis is fitted on its own, with the zoom applied about the target's centre. For example,
  // a 400-wide target, a projected width of 200 and a zoom of 0.82 give a scaleX of 1.64.
  const double zoom = view.zoom > 0 ? view.zoom : 1.0;
  scaleX_ = zoom * target.width() / SafeExtent(right - left);
  scaleY_ = zoom * target.height() / SafeExtent(bottom - top);
  offsetX_ = target.center().x() - scaleX_ * (left + right) / 2;
  offsetY_ = target.center().y() - scaleY_ * (top + bottom) / 2;
}

// Yaw turns about the vertical y axis first, then pitch tilts the result about the horizontal x
// axis.
Vec3 ChartProjection::Turn(const Vec3& v) const {
  const double x = v.x * cosYaw_ + v.z * sinYaw_;
  const double z = -v.x * sinYaw_ + v.z * cosYaw_;
  return {x, v.y * cosPitch_ + z * sinPitch_, -v.y * sinPitch_ + z * cosPitch_};
}

Vec3 ChartProjection::ToCamera(const Vec3& world) const {
  // Each axis is normalised to -0.5..0.5 and multiplied by its pixel size, so the box's centre
  // lands at the camera origin.
  const Vec3 centred{((world.x - worldMin_.x) / worldSize_.x - 0.5) * pixels_.x,
                     ((world.y - worldMin_.y) / worldSize_.y - 0.5) * pixels_.y,
                     ((world.z - worldMin_.z) / worldSize_.z - 0.5) * pixels_.z};
  return Turn(centred);
}

QPointF ChartProjection::Flatten(const Vec3& camera) const {
  double scale = 1.0;
  // The eye sits at camera z = -eyeDistance_. Nearer points, with negative z, grow; for example d
  // = 600 and z = -100 give a scale of 1.2. The max keeps the divisor positive.
  if (eyeDistance_ > 0) scale = eyeDistance_ / std::max(eyeDistance_ + camera.z, 1e-6);
  // Screen y grows downward, so the camera's y is negated.
  return {camera.x * scale, -camera.y * scale};
}

QPointF ChartProjection::Project(const Vec3& world) const {
  if (identity_) return {world.x, world.y};
  const QPointF p = Flatten(ToCamera(world));
  return {offsetX_ + scaleX_ * p.x(), offsetY_ + scaleY_ * p.y()};
}

double ChartProjection::Depth(const Vec3& world) const {
  if (identity_) return world.z;
  const Vec3 c = ToCamera(world);
  if (eyeDistance_ <= 0) return c.z;
  // With perspective this is the straight-line distance from the eye at (0, 0, -eyeDistance_), not
  // just camera z.
  return std::hypot(c.x, c.y, c.z + eyeDistance_);
}

bool ChartProjection::FacesViewer(const Vec3& centre, const Vec3& normal) const {
  const Vec3 n = Turn(normal);
  // Without perspective the viewer looks along +z, so a face is visible when its turned normal
  // points towards negative z. The small threshold treats faces seen edge-on as not facing.
  if (eyeDistance_ <= 0) return n.z < -1e-9;
  const Vec3 c = ToCamera(centre);
  // Dot product of the normal with the line from the eye to the face.
  return n.x * c.x + n.y * c.y + n.z * (c.z + eyeDistance_) < -1e-9;
}

}  // namespace tarimetar
