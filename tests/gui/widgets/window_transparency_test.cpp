/*
 * Checks the window opacity setter and availability check. Percentages clamp to 10–100 and become
 * opacity percent / 100. On the offscreen platform transparency is unavailable without consulting
 * the compositor callback.
 */
#include "gui/widgets/window_transparency.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/gui/counter/qt_test_app.h"

namespace tarimetar {
namespace {

TEST(WindowTransparencyTest, MapsPercentToOpacityWithin10To100) {
  test::TestApplication();
  QWidget window;
  WindowTransparency transparency(&window, [] { return true; });
  struct Case {
    int percent;
    double opacity;
  };
  // Values below 10 clamp to 0.1 and values above 100 clamp to 1.0.
  const Case cases[] = {{100, 1.0}, {75, 0.75}, {10, 0.1}, {5, 0.1},
                        {0, 0.1},   {-20, 0.1}, {250, 1.0}};
  for (const Case& c : cases) {
    transparency.SetTransparency(c.percent);
    EXPECT_NEAR(window.windowOpacity(), c.opacity, 0.005) << c.percent;
  }
}

TEST(WindowTransparencyTest, UnavailableOffX11EvenWithACompositor) {
  test::TestApplication();
  QWidget window;
  bool asked = false;
  WindowTransparency transparency(&window, [&asked] {
    asked = true;
    return true;
  });
  EXPECT_FALSE(transparency.IsAvailable());  // the offscreen platform
  // The platform check rejects first, so the compositor callback is never called.
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace tarimetar
