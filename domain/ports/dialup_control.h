#pragma once

#include <cstdint>

namespace tarimetar {

// What the counting lifecycle needs of the system's dial-up links.
class DialupControl {
 public:
  virtual ~DialupControl() = default;
  // Hangs up every active dial-up connection; failures are swallowed.
  virtual void HangUpAll() = 0;
  // Sum of the connect speeds (bit/s) of the connected links and their
  // multilink sub-entries; 0 when unknown.
  virtual std::int64_t TotalConnectSpeed() = 0;
};

}  // namespace tarimetar
