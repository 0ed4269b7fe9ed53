/*
 * Prints report lines on a QPrinter in one QPainter session. The widest line, counted in
 * characters, sets how far a fixed-pitch font is shrunk. Lines are then drawn top to bottom at the
 * font's line spacing, and a new page starts when the next line would pass the page's bottom.
 */
#include "gui/info/report_printing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tarimetar {
namespace {

constexpr double kLargestPointSize = 10.0;

// The fixed-pitch font, shrunk until `columns` characters fit `width`.
QFont FittingFont(QPaintDevice* device, qreal width, int columns) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  // Steps down by half a point from 10 while the size is above 4. If no size fits, the last one
  // tried, 4.5 points, is kept.
  for (double size = kLargestPointSize; size > 4.0; size -= 0.5) {
    font.setPointSizeF(size);
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(QString(columns, QLatin1Char('0'))) <= width) break;
  }
  return font;
}

int WidestLine(const std::vector<std::string>& lines) {
  // Starts at 1, so an empty list still asks for a width of one column.
  int widest = 1;
  for (const std::string& line : lines) {
    widest = std::max(widest, static_cast<int>(QString::fromStdString(line).size()));
  }
  return widest;
}

}  // namespace

bool PrintReportLines(QPrinter& printer, const std::vector<std::string>& lines) {
  printer.setDocName(QStringLiteral("Tarimetar - ostvarene veze"));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRectF area(0, 0, page.width(), page.height());
  painter.setFont(FittingFont(&printer, area.width(), WidestLine(lines)));
  const QFontMetricsF metrics(painter.font(), &printer);
  const qreal lineHeight = metrics.lineSpacing();
  qreal y = 0;
  for (const std::string& line : lines) {
    // A line is drawn only where its whole line spacing fits. A failed new page ends the painter
    // and reports failure.
    if (y + lineHeight > area.height()) {
      if (!printer.newPage()) {
        painter.end();
        return false;
      }
      y = 0;
    }
    painter.drawText(QPointF(0, y + metrics.ascent()), QString::fromStdString(line));
    y += lineHeight;
  }
  return painter.end();
}

}  // namespace tarimetar
