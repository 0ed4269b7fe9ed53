/*
 * Checks the two-panel status bar against its panel layout, its gauges and its rendering.
 * RatesLine builds the same bar for every test, and the tests then resize it, render it to a
 * QImage and count exact teal pixels. Gauge positions follow the panel ends, and the gauges' fill
 * follows progress over maximum. Hidden or deleted gauges must leave the plain bar unchanged.
 */
#include "gui/widgets/tr_status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSizeGrip>
#include <memory>

#include "gui/widgets/vertical_gauge.h"
#include "tests/gui/counter/qt_test_app.h"

namespace tarimetar {
namespace {

const QColor kTeal(0, 128, 128);
const QColor kGray(128, 128, 128);

// The counter's rates line: two panels 123 and 50 wide, no size grip, a
// teal gauge at the end of panel 0 and a gray one at the bar's right end.
struct RatesLine {
  // Expected positions agree with the anchor arguments: the download gauge sits at 123 − 17 − 1 =
  // 105 and the upload gauge at 242 − 17 − 2 = 223, both 3 pixels down.
  RatesLine() {
    window->resize(300, 60);
    bar = new TRStatusBar(window.get());
    bar->setPanelWidths({123, 50});
    bar->setSizeGripEnabled(false);
    bar->setPanelText(0, QStringLiteral("DL: 0.00 KB/s"));
    bar->setPanelText(1, QStringLiteral("UL: 0.00 KB/s"));
    download = new VerticalGauge(kTeal);
    upload = new VerticalGauge(kGray);
    bar->anchorToPanelEnd(download, 0, 1, 3);
    bar->anchorToPanelEnd(upload, 1, 2, 3);
    bar->setGeometry(0, 20, 242, TRStatusBar::kHeight);
    window->show();
  }

  QImage Render() const {
    QImage image(bar->size(), QImage::Format_RGB32);
    bar->render(&image);
    return image;
  }

  // Declared first so the application exists before the window's initializer constructs a QWidget.
  // Members initialize in declaration order.
  QApplication& app = test::TestApplication();
  // Destroying the window also deletes the bar parented to it.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TRStatusBar* bar;
  VerticalGauge* download;
  VerticalGauge* upload;
};

// Counts only pixels exactly equal to the color, so blended edge pixels are not counted.
int CountPixels(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color ? 1 : 0;
  return count;
}

TEST(TRStatusBarTest, PanelsHaveTheirWidthsAndTheLastReachesTheRightEdge) {
  RatesLine line;
  EXPECT_EQ(line.bar->height(), 19);
  EXPECT_EQ(line.bar->panelCount(), 2);
  EXPECT_EQ(line.bar->panelLeft(0), 0);
  EXPECT_EQ(line.bar->panelRight(0), 123);
  EXPECT_EQ(line.bar->panelLeft(1), 123);
  // The last panel stretches to the bar's full 242 pixels, not its own 50.
  EXPECT_EQ(line.bar->panelRight(1), 242);
  EXPECT_EQ(line.bar->panelText(1), QStringLiteral("UL: 0.00 KB/s"));
  // An out-of-range panel index yields an empty string.
  EXPECT_EQ(line.bar->panelText(7), QString());
  EXPECT_FALSE(line.bar->isSizeGripEnabled());
  // The size grip child still exists but must be hidden.
  EXPECT_FALSE(line.bar->findChild<QSizeGrip*>()->isVisible());
}

TEST(TRStatusBarTest, GaugesFollowTheirPanelEndsOnEveryResize) {
  RatesLine line;
  struct Case {
    int barWidth;
    QPoint download;
    QPoint upload;
  };
  const Case cases[] = {
      {242, {105, 3}, {223, 3}},
      {400, {105, 3}, {381, 3}},
      {250, {105, 3}, {231, 3}},
      {130, {105, 3}, {111, 3}},
  };
  for (const Case& c : cases) {
    // At width 130 the upload gauge moves to 130 − 17 − 2 = 111, while the download gauge stays
    // fixed to panel 0's end.
    line.bar->resize(c.barWidth, TRStatusBar::kHeight);
    EXPECT_EQ(line.download->geometry(), QRect(c.download, QSize(17, 15))) << c.barWidth;
    EXPECT_EQ(line.upload->geometry(), QRect(c.upload, QSize(17, 15))) << c.barWidth;
  }
}

TEST(TRStatusBarTest, GaugeFillIsProportionalToProgress) {
  RatesLine line;
  struct Case {
    int maximum;
    int progress;
    int filledRows;
  };
  // Filled rows are 15 × progress / maximum, truncated and capped at 15: 50 of 100 gives 7.5, so 7
  // rows. A maximum of 0 fills nothing, and the int maximum over itself must not overflow.
  const Case cases[] = {
      {100, 0, 0},
      {100, 100, 15},
      {100, 50, 7},
      {7000, 3500, 7},
      {1000, 5000, 15},  // above the maximum: full, never beyond
      {0, 10, 0},        // no speed known yet
      {2147483647, 2147483647, 15},
  };
  for (const Case& c : cases) {
    line.download->setMaximum(c.maximum);
    line.download->setProgress(c.progress);
    const QImage image = line.Render();
    // The filled rows are the gauge's bottom rows, its full 17-pixel width.
    EXPECT_EQ(CountPixels(image, kTeal), c.filledRows * 17) << c.maximum << " " << c.progress;
    if (c.filledRows > 0) {
      // The bottom-left pixel of the gauge is filled; 121 is its rightmost column, 105 + 16, at
      // the top filled row.
      EXPECT_EQ(image.pixelColor(105, 3 + 15 - 1), kTeal);
      EXPECT_EQ(image.pixelColor(121, 3 + 15 - c.filledRows), kTeal);
    }
    if (c.filledRows < 15) {
      // The row just above the fill shows the bar's button color.
      EXPECT_EQ(image.pixelColor(105, 3 + 15 - c.filledRows - 1),
                line.bar->palette().color(QPalette::Button));
    }
  }
}

TEST(TRStatusBarTest, GaugesAreClippedToTheBar) {
  RatesLine line;
  line.download->setMaximum(10);
  line.download->setProgress(10);
  line.upload->hide();
  // Narrower than panel 0: the download gauge is cut at the bar's right
  // edge, five of its columns left.
  line.bar->resize(110, TRStatusBar::kHeight);
  EXPECT_EQ(line.download->x(), 105);
  // At width 110 the visible columns are 110 − 105 = 5, giving 5 × 15 = 75 teal pixels.
  EXPECT_EQ(CountPixels(line.Render(), kTeal), (110 - 105) * 15);

  QImage window(line.window->size(), QImage::Format_RGB32);
  window.fill(Qt::white);
  line.window->render(&window);
  // Nothing teal drawn outside the bar's rectangle in the window.
  const QRect barRect = line.bar->geometry();
  for (int y = 0; y < window.height(); ++y) {
    for (int x = 0; x < window.width(); ++x) {
      if (barRect.contains(x, y)) continue;
      ASSERT_NE(window.pixelColor(x, y), kTeal) << x << "," << y;
    }
  }
}

TEST(TRStatusBarTest, WithGaugesHiddenTheBarLooksLikeAPlainTwoPanelBar) {
  RatesLine line;
  line.download->setMaximum(10);
  line.download->setProgress(10);
  line.download->hide();
  line.upload->hide();

  TRStatusBar plain;
  plain.setPanelWidths({123, 50});
  plain.setSizeGripEnabled(false);
  plain.setPanelText(0, QStringLiteral("DL: 0.00 KB/s"));
  plain.setPanelText(1, QStringLiteral("UL: 0.00 KB/s"));
  plain.resize(242, TRStatusBar::kHeight);
  QImage expected(plain.size(), QImage::Format_RGB32);
  plain.render(&expected);
  // Pixel equality with a gauge-free bar shows hidden gauges leave no trace.
  EXPECT_EQ(line.Render(), expected);
}

TEST(TRStatusBarTest, ADeletedGaugeLeavesTheLayout) {
  RatesLine line;
  delete line.download;
  line.bar->resize(300, TRStatusBar::kHeight);
  // Resizing after deleting a gauge must still reposition the remaining one: 300 − 17 − 2 = 281.
  EXPECT_EQ(line.upload->x(), 300 - 17 - 2);
}

}  // namespace
}  // namespace tarimetar
