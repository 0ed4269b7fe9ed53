#pragma once

#include "domain/tariff.h"

namespace tarimetar::testing {

// Three types with a 60-second impulse at one price all day: "A" at 1, its
// weekend partner "A (vikend)" at 0.125, and "B" (at bPrice) that has none.
inline Tariff ThreeTypes(const char* bPrice = "0.5") {
  Tariff tariff;
  tariff.ConnectionTypes = {"A", "A (vikend)", "B"};
  const char* prices[] = {"1", "0.125", bPrice};
  for (int hour = 0; hour < kHourSlots; ++hour) {
    for (const char* price : prices) {
      tariff.ImpulseLengths.Append(hour, "60");
      tariff.ImpulsePrices.Append(hour, price);
    }
  }
  return tariff;
}

}  // namespace tarimetar::testing
