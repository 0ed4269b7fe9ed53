#pragma once

#include <QIcon>

// The viewer's toolbar pictures, drawn rather than shipped so they stay
// sharp at any scale.
namespace tarimetar {

enum class ToolIcon { Open, BarChart, PieChart, AreaChart, LineChart, View3D, Labels, Help, Exit };

QIcon MakeToolIcon(ToolIcon icon);

}  // namespace tarimetar
