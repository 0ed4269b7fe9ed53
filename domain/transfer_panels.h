#pragma once

#include <cstdint>
#include <string>

#include "domain/counting.h"
#include "domain/ports/gauges.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/text_source.h"

// The transfer figures of the main window while a connection is counted:
// rates with their gauges, byte totals, IP address and link speed, all from
// the dial-up statistics library.
namespace tarimetar {

// A rate in KB/s with two decimals: Round(bytes / 1024 * 100) * 0.01.
std::string RateText(std::uint32_t bytesPerSecond);
// Whole kilobytes: Round(bytes / 1024).
std::string KilobytesText(std::uint32_t bytes);

class TransferPanels {
 public:
  TransferPanels(StatisticsLibrary& statistics, CounterFlags& flags, CounterView& view,
                 TransferGauges& gauges, const TextSource& texts);

  // Once per counting tick. Remembers the last non-zero speed the library
  // reports and settles the ISDN speed; a failure skips the rest of the tick.
  void UpdateTransferPanels();
  // Both gauges back to 0, as when idle.
  void ResetGauges();

 private:
  void Update();
  std::int64_t LinkSpeed();
  void ShowRates(std::int64_t speed);
  void ShowTotals();
  void ShowSpeed(std::int64_t speed);
  std::string Text(const char* key, const char* builtin) const;

  StatisticsLibrary& statistics_;
  CounterFlags& flags_;
  CounterView& view_;
  TransferGauges& gauges_;
  const TextSource& texts_;
};

}  // namespace tarimetar
