#pragma once

// What a tariff holds when nothing says otherwise: one impulse length and
// price per hour of the day, and the single impulse price.
namespace tarimetar {

inline constexpr int kHourSlots = 24;
inline constexpr double kDefaultImpulseCost = 0.2684;

}  // namespace tarimetar
