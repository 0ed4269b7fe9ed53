/*
 * Draws a finished ChartLayout with QPainter; every position comes from the layout, so this code
 * only picks colours and paint order. PaintChart draws either the pie or the plot box (walls,
 * traces, bars, axes, each over the last), then marks, legend and title on top. Depth in 3D uses
 * the painter's algorithm: rows, bars and ribbon quads are sorted far to near by the projection's
 * Depth, and faces turned away are culled with FacesViewer. MetricsFor measures text with the same
 * fonts and device as painting, so the layout and the drawing agree on text sizes.
 */
#include "gui/widgets/chart/chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarimetar {

namespace {

// Wall greys: the back wall is lightest and the floor darkest, so the three planes stay apart
// where they meet.
const QColor kBackWall(248, 248, 248);
const QColor kSideWall(232, 232, 232);
const QColor kFloor(218, 218, 218);
const QColor kWallEdge(150, 150, 150);
const QColor kGrid(200, 200, 200);
const QColor kAxis(64, 64, 64);
const QColor kText(0, 0, 0);
const QColor kTitle(0, 0, 128);
const QColor kMarkFill(255, 255, 225);
const QColor kMarkEdge(128, 128, 128);

// A cosmetic pen keeps its width in device pixels under any painter transform; mitred joins keep
// box corners square.
QPen Cosmetic(const QColor& colour, double width = 1.0) {
  QPen pen(colour, width);
  pen.setCosmetic(true);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Very light fills (lightness above 200) are darkened more so their outline still shows: white
// gets darker(170), a mid blue darker(150).
QColor Edge(const QColor& fill) { return fill.lightness() > 200 ? fill.darker(170) : fill.darker(150); }

// Faces turned up are lit, faces turned sideways lie in shade.
QColor Lit(const QColor& colour, const Vec3& normal) {
  // Only the x and y components of the normal matter: tops (y > 0) are lightened unless already
  // near white, left and right faces are darkened, and front, back and bottom faces keep the base
  // colour.
  if (normal.y > 0) return colour.lightness() > 230 ? colour : colour.lighter(130);
  if (normal.x != 0) return colour.darker(135);
  return colour;
}

// Corners are projected in the given order, so the polygon keeps their winding.
QPolygonF Projected(const ChartProjection& p, std::initializer_list<Vec3> corners) {
  QPolygonF polygon;
  for (const Vec3& c : corners) polygon << p.Project(c);
  return polygon;
}

// The inside is filled without antialiasing and the edge drawn over it
// with antialiasing: as smooth as an antialiased fill where the face has an
// outline, and several times faster to raster.
void Fill(QPainter& painter, const QPolygonF& polygon, const QColor& fill, const QColor& edge) {
  // A transparent edge means there is no outline to hide a jagged border, so the fill is drawn
  // once with the painter's current antialiasing.
  if (edge.alpha() == 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPolygon(polygon);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPolygon(polygon);
  // Fill always leaves antialiasing on, which is what PaintChart set, so later calls see no
  // change.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Cosmetic(edge));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(polygon);
}

// Flat charts get only the back wall at worldMax.z; 3D charts with walls also get the left wall at
// worldMin.x and the floor at worldMin.y. Grid lines run across the side wall and along the back
// wall.
void PaintWalls(QPainter& painter, const ChartLayout& l) {
  const ChartProjection& p = l.projection;
  const Vec3 a = l.worldMin, b = l.worldMax;
  const bool flat = !l.threeD;
  // With no frame the edge is transparent, so Fill draws the walls without outlines.
  const QColor edge = l.frame ? kWallEdge : Qt::transparent;
  if (flat || l.walls) {
    Fill(painter, Projected(p, {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}),
         kBackWall, edge);
  }
  if (!flat && l.walls) {
    Fill(painter, Projected(p, {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}}),
         kSideWall, edge);
    Fill(painter, Projected(p, {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}),
         kFloor, edge);
  }
  painter.setPen(Cosmetic(kGrid));
  for (const AxisTick& t : l.ticks) {
    // Ticks on the range ends are skipped: those lines would lie on the wall edges.
    if (t.value <= a.y || t.value >= b.y) continue;
    if (!flat) painter.drawLine(p.Project({a.x, t.value, a.z}), p.Project({a.x, t.value, b.z}));
    painter.drawLine(p.Project({a.x, t.value, b.z}), p.Project({b.x, t.value, b.z}));
  }
  // The zero line is drawn only when the value range crosses zero, e.g. -20..80, and only on the
  // back wall.
  if (a.y < 0 && b.y > 0) {
    painter.setPen(Cosmetic(kAxis));
    painter.drawLine(p.Project({a.x, 0, b.z}), p.Project({b.x, 0, b.z}));
  }
}

// Both axes run along the front-left edge at worldMin.z, so they stay in front of the walls.
void PaintAxes(QPainter& painter, const ChartLayout& l, const ChartFonts& fonts) {
  const ChartProjection& p = l.projection;
  const Vec3 a = l.worldMin, b = l.worldMax;
  painter.setPen(Cosmetic(kAxis));
  painter.drawLine(p.Project({a.x, a.y, a.z}), p.Project({a.x, b.y, a.z}));
  painter.drawLine(p.Project({a.x, a.y, a.z}), p.Project({b.x, a.y, a.z}));
  painter.setFont(fonts.text);
  painter.setPen(kText);
  const QFontMetricsF metrics(fonts.text, painter.device());
  for (const AxisTick& t : l.ticks) {
    const QPointF at = p.Project({a.x, t.value, a.z});
    painter.setPen(Cosmetic(kAxis));
    painter.drawLine(at, at - QPointF(3, 0));
    painter.setPen(kText);
    // The label box is 1000 pixels wide and ends 6 pixels left of the tick, so right alignment
    // places any label without measuring it; a tick at x = 80 gives a box from -926 to 74.
    const QRectF box(at.x() - 6 - 1000, at.y() - metrics.height() / 2, 1000, metrics.height());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, t.label);
  }
  for (const CategoryLabel& c : l.categoryLabels) {
    // Two pixels of slack keep the measured width from trimming the text.
    const double w = metrics.horizontalAdvance(c.text) + 2;
    // After rotate(-90) local +x points up on screen, so the right-aligned rect from -w to 0 hangs
    // below the anchor and the text reads bottom to top, ending at the anchor.
    if (l.categoryLabelsVertical) {
      painter.save();
      painter.translate(c.anchor);
      painter.rotate(-90);
      painter.drawText(QRectF(-w, -metrics.height() / 2, w, metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, c.text);
      painter.restore();
    } else {
      // Horizontal labels are centred on the anchor and hang below it.
      painter.drawText(QRectF(c.anchor.x() - w / 2, c.anchor.y(), w, metrics.height()),
                       Qt::AlignCenter, c.text);
    }
  }
}

// A quad in world coordinates with its outward normal, used for culling and shading.
struct Face {
  std::array<Vec3, 4> corners;
  Vec3 normal;
};

// Faces of an axis-aligned box in the order front (low z), back, top, bottom, right, left, each
// with its outward normal.
std::array<Face, 6> BoxFaces(const Vec3& lo, const Vec3& hi) {
  return {{{{{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}},
            {0, 0, -1}},
           {{{{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}},
            {0, 0, 1}},
           {{{{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}},
            {0, 1, 0}},
           {{{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}},
            {0, -1, 0}},
           {{{{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}},
            {1, 0, 0}},
           {{{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}},
            {-1, 0, 0}}}};
}

// Uses the mean of corners 0 and 2; in the quads built here those corners are opposite, which
// gives the quad's centre.
Vec3 Centre(const std::array<Vec3, 4>& c) {
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
}

// A box is convex, so its faces that face the viewer never overlap and need no sorting among
// themselves.
void PaintBox(QPainter& painter, const ChartProjection& p, const BarBox& bar) {
  for (const Face& face : BoxFaces(bar.low, bar.high)) {
    if (!p.FacesViewer(Centre(face.corners), face.normal)) continue;
    QPolygonF polygon;
    for (const Vec3& c : face.corners) polygon << p.Project(c);
    Fill(painter, polygon, Lit(bar.colour, face.normal), Edge(bar.colour));
  }
}

// Flat bars are projected at z = 0 as plain rectangles; normalized() is needed because screen y
// grows downward, so low.y projects below high.y.
void PaintBars(QPainter& painter, const ChartLayout& l) {
  if (!l.threeD) {
    for (const BarBox& bar : l.bars) {
      const QPointF lowLeft = l.projection.Project({bar.low.x, bar.low.y, 0});
      const QPointF highRight = l.projection.Project({bar.high.x, bar.high.y, 0});
      const QRectF rect = QRectF(lowLeft, highRight).normalized();
      painter.fillRect(rect, bar.colour);
      painter.setPen(Cosmetic(Edge(bar.colour)));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect);
    }
    return;
  }
  // In 3D, whole boxes are painted in BarsFarToNear order so nearer bars cover farther ones.
  for (const BarBox* bar : BarsFarToNear(l)) PaintBox(painter, l.projection, *bar);
}

// The fill base is zero clamped into the value range: 20..80 gives 20, -50..-10 gives -10.
double Base(const ChartLayout& l) { return std::clamp(0.0, l.worldMin.y, l.worldMax.y); }

// Closed outline: down to the base under the first point, along the points, down to the base under
// the last. Callers pass traces with at least one point.
QPolygonF TraceOutline(const ChartLayout& l, const SeriesTrace& t, double z) {
  QPolygonF polygon;
  polygon << l.projection.Project({t.points.front().x, Base(l), z});
  for (const Vec3& point : t.points) polygon << l.projection.Project({point.x, point.y, z});
  polygon << l.projection.Project({t.points.back().x, Base(l), z});
  return polygon;
}

// Used for flat charts and for one-point traces in 3D, which cannot form a ribbon.
void PaintFlatTrace(QPainter& painter, const ChartLayout& l, const SeriesTrace& t) {
  if (t.filled) {
    Fill(painter, TraceOutline(l, t, 0), t.colour, Edge(t.colour));
    return;
  }
  QPolygonF line;
  for (const Vec3& point : t.points) line << l.projection.Project({point.x, point.y, 0});
  painter.setPen(Cosmetic(t.colour, 2.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(line);
}

void PaintRibbon(QPainter& painter, const ChartLayout& l, const SeriesTrace& t) {
  const ChartProjection& p = l.projection;
  std::vector<std::pair<double, Face>> quads;
  for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
    const Vec3& a = t.points[i];
    const Vec3& b = t.points[i + 1];
    Face face{{{{a.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, t.back}, {a.x, a.y, t.back}}},
              {a.y - b.y, b.x - a.x, 0}};
    quads.emplace_back(p.Depth(Centre(face.corners)), face);
  }
  // The filled back face goes first so the ribbon and the front face cover it.
  if (t.filled) {
    Fill(painter, TraceOutline(l, t, t.back), t.colour.darker(120), Edge(t.colour));
  }
  // Descending depth puts far quads first; the stable sort keeps segment order on ties.
  std::stable_sort(quads.begin(), quads.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  for (const auto& [depth, face] : quads) {
    QPolygonF polygon;
    for (const Vec3& c : face.corners) polygon << p.Project(c);
    // Quads facing the viewer show the top of the ribbon and are lightened; the others show its
    // underside and are darkened.
    const bool up = p.FacesViewer(Centre(face.corners), face.normal);
    Fill(painter, polygon, up ? t.colour.lighter(125) : t.colour.darker(125), Edge(t.colour));
  }
  // For areas, the cap at the last point and then the front face are drawn last, over the ribbon.
  if (t.filled) {
    const Vec3& last = t.points.back();
    Fill(painter,
         Projected(p, {{last.x, Base(l), last.z}, {last.x, last.y, last.z},
                       {last.x, last.y, t.back}, {last.x, Base(l), t.back}}),
         t.colour.darker(135), Edge(t.colour));
    Fill(painter, TraceOutline(l, t, t.points.front().z), t.colour, Edge(t.colour));
  }
}

// Traces with no points are skipped, so the helpers below may use front() and back().
void PaintTraces(QPainter& painter, const ChartLayout& l) {
  std::vector<const SeriesTrace*> order;
  for (const SeriesTrace& t : l.traces) {
    if (!t.points.empty()) order.push_back(&t);
  }
  // Deeper rows first.
  std::stable_sort(order.begin(), order.end(), [](const SeriesTrace* x, const SeriesTrace* y) {
    return x->back > y->back;
  });
  for (const SeriesTrace* t : order) {
    // A ribbon needs at least two points; a single point falls back to the flat drawing.
    if (l.threeD && t->points.size() > 1) {
      PaintRibbon(painter, l, *t);
    } else {
      PaintFlatTrace(painter, l, *t);
    }
  }
}

// Angles run counter-clockwise from three o'clock; y is negated because screen y grows down, so
// 90° gives the top of the ellipse. drop moves the point down by the rim's thickness.
QPointF OnEllipse(const ChartLayout& l, double degrees, double drop) {
  const double r = degrees * std::numbers::pi / 180;
  return l.pieCentre + QPointF(l.pieRadiusX * std::cos(r), -l.pieRadiusY * std::sin(r) + drop);
}

// The visible rim of a slice: its arc where it lies in the front half of
// the disc, dropped by the disc's thickness.
void PaintPieRim(QPainter& painter, const ChartLayout& l, const PieSlice& s) {
  // The span is negative, so the slice covers low..high. The front half of the disc is 180..360
  // modulo 360, and the loop crosses the slice with each such window: start 200, span -60 gives
  // 140..200 and a rim from 180 to 200.
  const double high = s.startAngle;
  const double low = s.startAngle + s.spanAngle;
  // Non-finite angles or a span past a full turn draw no rim, which also keeps the loop bounded.
  if (!std::isfinite(low) || !std::isfinite(high) || high - low > 360) return;
  for (double front = std::floor(low / 360) * 360 + 180; front < high; front += 360) {
    const double from = std::max(low, front);
    const double to = std::min(high, front + 180);
    if (to <= from) continue;
    QPolygonF rim;
    // About one step per 3 degrees, at least two: a 20-degree rim gets 6 steps.
    const int steps = std::max(2, static_cast<int>((to - from) / 3));
    // The top arc runs forward and the dropped arc runs back, closing one band.
    for (int i = 0; i <= steps; ++i) rim << OnEllipse(l, from + (to - from) * i / steps, 0);
    for (int i = steps; i >= 0; --i) {
      rim << OnEllipse(l, from + (to - from) * i / steps, l.pieThickness);
    }
    Fill(painter, rim, s.colour.darker(140), Edge(s.colour));
  }
}

// Rims go first so the top disc, drawn next, covers their upper edges.
void PaintPie(QPainter& painter, const ChartLayout& l) {
  if (l.threeD && l.pieThickness > 0) {
    for (const PieSlice& s : l.slices) PaintPieRim(painter, l, s);
  }
  const QRectF disc(l.pieCentre - QPointF(l.pieRadiusX, l.pieRadiusY),
                    QSizeF(2 * l.pieRadiusX, 2 * l.pieRadiusY));
  for (const PieSlice& s : l.slices) {
    painter.setPen(Cosmetic(Edge(s.colour)));
    painter.setBrush(s.colour);
    // A full slice is drawn as an ellipse, which avoids the radius lines a pie outline draws.
    if (std::abs(s.spanAngle) >= 359.999) {
      painter.drawEllipse(disc);
    } else {
      // QPainter::drawPie takes angles in sixteenths of a degree.
      painter.drawPie(disc, static_cast<int>(std::lround(s.startAngle * 16)),
                      static_cast<int>(std::lround(s.spanAngle * 16)));
    }
  }
}

// For pies, a leader runs from the anchor to the nearest point of the box, found by clamping. The
// box is drawn after it, so the line meets its edge.
void PaintMarks(QPainter& painter, const ChartLayout& l, const ChartFonts& fonts) {
  painter.setFont(fonts.text);
  for (const Mark& m : l.marks) {
    if (l.seriesClass == SeriesClass::Pie) {
      painter.setPen(Cosmetic(kMarkEdge));
      const QPointF near(std::clamp(m.anchor.x(), m.box.left(), m.box.right()),
                         std::clamp(m.anchor.y(), m.box.top(), m.box.bottom()));
      painter.drawLine(m.anchor, near);
    }
    painter.setPen(Cosmetic(kMarkEdge));
    painter.setBrush(kMarkFill);
    painter.drawRect(m.box);
    painter.setPen(kText);
    painter.drawText(m.box, Qt::AlignCenter, m.text);
  }
}

// Entry text is elided to its rect, so a long series name cannot spill past the legend.
void PaintLegend(QPainter& painter, const ChartLayout& l, const ChartFonts& fonts) {
  if (l.legend.empty()) return;
  painter.setPen(Cosmetic(kWallEdge));
  painter.setBrush(Qt::white);
  painter.drawRect(l.legendRect);
  painter.setFont(fonts.text);
  const QFontMetricsF metrics(fonts.text, painter.device());
  for (const LegendEntry& e : l.legend) {
    painter.setPen(Cosmetic(Edge(e.colour)));
    painter.setBrush(e.colour);
    painter.drawRect(e.swatch);
    painter.setPen(kText);
    painter.drawText(e.textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(e.text, Qt::ElideRight, e.textRect.width()));
  }
}

// One pixel of slack keeps a line measured to fit exactly from being elided by rounding.
void PaintTitle(QPainter& painter, const ChartLayout& l, const ChartFonts& fonts) {
  painter.setFont(fonts.title);
  painter.setPen(kTitle);
  const QFontMetricsF metrics(fonts.title, painter.device());
  for (const TitleLine& line : l.title) {
    painter.drawText(line.rect, Qt::AlignCenter,
                     metrics.elidedText(line.text, Qt::ElideRight, line.rect.width() + 1));
  }
}

}  // namespace

std::vector<const BarBox*> BarsFarToNear(const ChartLayout& l) {
  // By where the bars stand on the floor: all footprints are alike, so this
  // order never lets a tall bar behind cover a short one in front. The
  // viewer is never below the floor, so within one column the lower boxes
  // go first.
  std::vector<std::pair<double, const BarBox*>> order;
  order.reserve(l.bars.size());
  for (const BarBox& bar : l.bars) {
    // The footprint is the bar's centre on the floor plane, so stacked bars in one column get
    // equal depth and fall to the tie-break.
    const Vec3 footprint{(bar.low.x + bar.high.x) / 2, l.worldMin.y, (bar.low.z + bar.high.z) / 2};
    order.emplace_back(l.projection.Depth(footprint), &bar);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first > y.first;
    return x.second->low.y < y.second->low.y;
  });
  std::vector<const BarBox*> bars;
  bars.reserve(order.size());
  for (const auto& entry : order) bars.push_back(entry.second);
  return bars;
}

// The lambdas capture the font metrics by value, so the returned functions stay usable after this
// call; measuring for the target device matches what painting will see.
ChartTextMetrics MetricsFor(const ChartFonts& fonts, QPaintDevice* device) {
  const QFontMetricsF text(fonts.text, device);
  const QFontMetricsF title(fonts.title, device);
  return {[text](const QString& s) { return text.horizontalAdvance(s); }, text.height(),
          [title](const QString& s) { return title.horizontalAdvance(s); }, title.height()};
}

// save/restore keeps render hints, pens, brushes and fonts from leaking to the caller. With an
// empty plot area only marks, legend and title are drawn.
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartFonts& fonts) {
  if (!layout.drawsSomething) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (layout.seriesClass == SeriesClass::Pie) {
    PaintPie(painter, layout);
  } else if (!layout.plotArea.isEmpty()) {
    PaintWalls(painter, layout);
    PaintTraces(painter, layout);
    PaintBars(painter, layout);
    PaintAxes(painter, layout, fonts);
  }
  PaintMarks(painter, layout, fonts);
  PaintLegend(painter, layout, fonts);
  PaintTitle(painter, layout, fonts);
  painter.restore();
}

}  // namespace tarimetar
