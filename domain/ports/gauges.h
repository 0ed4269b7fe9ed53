#pragma once

#include <cstdint>

namespace tarimetar {

// The main window's two vertical transfer gauges (download and upload): one
// common maximum and the value each shows, in bytes per second.
class TransferGauges {
 public:
  virtual ~TransferGauges() = default;
  virtual void SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) = 0;
};

}  // namespace tarimetar
