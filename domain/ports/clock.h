#pragma once

#include <cstdint>

#include "common/datetime.h"

namespace tarimetar {

// The local wall clock and the 32-bit millisecond tick count. No domain code
// reads either directly.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
  virtual std::uint32_t TickCount() const = 0;
};

}  // namespace tarimetar
