// Prints what the X clipboard holds, for the viewer's program test: one
// line per format, "image <width>x<height>" when it holds an image, and
// "svg <first line>" when it holds SVG text.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr) return 1;
  for (const QString& format : data->formats()) std::printf("format %s\n", qPrintable(format));
  const QImage image = QApplication::clipboard()->image();
  if (!image.isNull()) std::printf("image %dx%d\n", image.width(), image.height());
  const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
  if (!svg.isEmpty()) std::printf("svg %s\n", svg.left(svg.indexOf('\n')).constData());
  // clipboard_reader <text>: whether the SVG holds that text.
  if (argc > 1 && svg.contains(QByteArray(argv[1]))) std::printf("svg-contains %s\n", argv[1]);
  return 0;
}
