// Renders an SVG icon into the PNG sizes a desktop menu uses:
//   tm_render_icons SOURCE.svg OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png, the hicolor theme's layout.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png; size 48 gives out/48x48/apps/NAME.png. Returns false
// when the directory cannot be made or the save fails.
bool RenderSize(QSvgRenderer& renderer, const QString& outputDir, const QString& name, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter is scoped so it finishes painting before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
  }
  const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
  if (!QDir().mkpath(dir)) return false;
  return image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT_DIR NAME SIZE...\n", argv[0]);
    // Exit code 2 means wrong usage; 1 means a read or write failure.
    return 2;
  }
  // Set before QGuiApplication is created so the tool runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const QString outputDir = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int i = 4; i < argc; ++i) {
    // A size that is not a number reads as 0 and is rejected. The loop stops at the first bad
    // size, and sizes already written stay on disk.
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    if (size <= 0 || !RenderSize(renderer, outputDir, name, size)) {
      std::fprintf(stderr, "%s: cannot write size %s\n", argv[0], argv[i]);
      return 1;
    }
  }
  return 0;
}
