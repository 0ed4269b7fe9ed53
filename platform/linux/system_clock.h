#pragma once

#include "domain/ports/clock.h"

namespace tarimetar {

// The local wall clock (TZ respected) and a 32-bit millisecond tick count
// from the monotonic clock, wrapping like the system tick count.
class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
  std::uint32_t TickCount() const override;
};

}  // namespace tarimetar
