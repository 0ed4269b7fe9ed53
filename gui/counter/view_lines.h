#pragma once

#include <array>

namespace tarimetar {

// A display line of the main window with the view menu item that shows it
// and the setting its visibility is stored under; top to bottom.
struct ViewLine {
  const char* menuItem;
  const char* line;
  const char* setting;
};

inline constexpr std::array<ViewLine, 5> kViewLines{{
    {"menStatusCost", "StatusBar2", "ShowCost"},
    {"menStatusConnection", "StatusBar1", "ShowCon"},
    {"menStatusAverage", "TRStatusBarAverage", "ShowAverage"},
    {"menStatusTotal", "StatusBarTransfer", "ShowTotal"},
    {"menIP", "StatusBarInfo", "ShowIP"},
}};

inline const std::array<ViewLine, 5>& ViewLines() { return kViewLines; }

// The transfer gauges' visibility (menGrafTransfer).
inline constexpr const char* kGaugesSetting = "ShowGrafTransfer";

}  // namespace tarimetar
