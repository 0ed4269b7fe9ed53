#pragma once

#include <cstdint>
#include <string>

namespace tarimetar {

struct TransferRates {
  std::uint32_t received = 0;  // bytes per second
  std::uint32_t sent = 0;
};

// The dial-up statistics library as the counter binds it. An unbound library
// answers the fallbacks: no measuring, "0.0.0.0", zeros.
class StatisticsLibrary {
 public:
  virtual ~StatisticsLibrary() = default;
  virtual bool IsBound() const = 0;
  virtual void StartStatistics() = 0;
  virtual std::string IP() = 0;
  virtual std::int32_t Speed() = 0;
  virtual std::uint32_t TotalReceived() = 0;
  virtual std::uint32_t TotalSent() = 0;
  virtual TransferRates Transfer() = 0;
};

}  // namespace tarimetar
