// Draws the tray icons into a directory as PNG files: "GLAVNA" (idle: a
// clock face with a coin) and "TIMER00" ... "TIMER55" (the face filling up
// clockwise from twelve o'clock in twelve steps, one per twelfth of an
// impulse).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

constexpr int kSize = 64;
const QRectF kFace(4, 4, kSize - 8, kSize - 8);

void DrawFace(QPainter& painter) {
  painter.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 4));
  painter.setBrush(QColor(0xfa, 0xfa, 0xf0));
  painter.drawEllipse(kFace);
}

void DrawTicks(QPainter& painter) {
  painter.save();
  painter.translate(kSize / 2.0, kSize / 2.0);
  painter.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 3, Qt::SolidLine, Qt::RoundCap));
  for (int hour = 0; hour < 12; hour += 3) {
    painter.drawLine(QPointF(0, -kFace.height() / 2 + 5), QPointF(0, -kFace.height() / 2 + 10));
    painter.rotate(90);
  }
  painter.restore();
}

// A hand from the centre; angle in degrees clockwise from twelve o'clock.
void DrawHand(QPainter& painter, double angle, double length, double width) {
  painter.save();
  painter.translate(kSize / 2.0, kSize / 2.0);
  painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
  painter.rotate(angle);
  painter.drawLine(QPointF(0, 0), QPointF(0, -length));
  painter.restore();
}

QImage NewImage() {
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage DrawIdle() {
  QImage image = NewImage();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFace(painter);
  DrawTicks(painter);
  DrawHand(painter, -60, 13, 4);  // ten past ten
  DrawHand(painter, 60, 21, 3);
  painter.setPen(QPen(QColor(0x8a, 0x60, 0x00), 2));
  painter.setBrush(QColor(0xf2, 0xc1, 0x2e));
  painter.drawEllipse(QRectF(kSize - 26, kSize - 26, 24, 24));  // the coin
  return image;
}

// step 0..11: the filled sector covers (step + 1) twelfths of the face.
QImage DrawTimer(int step) {
  QImage image = NewImage();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFace(painter);
  const double span = -360.0 * (step + 1) / 12.0;  // clockwise
  QPainterPath sector;
  sector.moveTo(kFace.center());
  sector.arcTo(kFace.adjusted(2, 2, -2, -2), 90, span);
  sector.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2e, 0xa0, 0x43));
  painter.drawPath(sector);
  DrawTicks(painter);
  DrawHand(painter, -span, 21, 3);
  return image;
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  bool ok = Save(DrawIdle(), dir, QStringLiteral("GLAVNA"));
  for (int step = 0; step < 12; ++step) {
    const QString name = QStringLiteral("TIMER%1").arg(step * 5, 2, 10, QLatin1Char('0'));
    ok = Save(DrawTimer(step), dir, name) && ok;
  }
  return ok ? 0 : 1;
}
