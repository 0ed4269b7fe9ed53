/*
 * Refreshes the counting window's transfer panels once per tick from the statistics library.
 * Update takes the link speed, then draws the rate gauges and texts, the byte totals and the IP
 * address, and the speed text only while counting. CounterFlags is shared state: LinkSpeed reads
 * the ISDN speed that ShowSpeed stores, so a speed settled in one tick caps the gauges from the
 * next tick on.
 */
#include "domain/transfer_panels.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/datetime.h"
#include "common/decimal.h"

namespace tarimetar {
namespace {

// A link reported at this speed has no real speed to show.
constexpr std::int64_t kNoRealSpeed = 9600;
// Eight bits to the byte: a speed in bits per second times this gives the gauges' maximum in bytes
// per second.
constexpr double kBytesPerBit = 0.125;

}  // namespace

// Example: 9000 bytes per second is 8.789 KB/s; 878.9 hundredths rounds to 879, which is shown as
// 8.79.
std::string RateText(std::uint32_t bytesPerSecond) {
  return FormatFixed(Round(bytesPerSecond / 1024.0 * 100) * 0.01, 2);
}

std::string KilobytesText(std::uint32_t bytes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", Round(bytes / 1024.0));
  return buffer;
}

TransferPanels::TransferPanels(StatisticsLibrary& statistics, CounterFlags& flags,
                               CounterView& view, TransferGauges& gauges, const TextSource& texts)
    : statistics_(statistics), flags_(flags), view_(view), gauges_(gauges), texts_(texts) {}

void TransferPanels::UpdateTransferPanels() {
  // Panels written before an exception keep their new text for this tick, and the panels after it
  // keep the previous tick's text.
  try {
    Update();
  } catch (const std::exception&) {
    // The figures stay as they were until the next tick.
  }
}

void TransferPanels::ResetGauges() { gauges_.SetGauges(0, 0, 0); }

void TransferPanels::Update() {
  const std::int64_t speed = LinkSpeed();
  ShowRates(speed);
  ShowTotals();
  view_.SetPanelText(DisplayLine::Address, 0, statistics_.IP());
  if (flags_.counting) ShowSpeed(speed);
}

// The library's speed, unless the link was recognised as ISDN.
std::int64_t TransferPanels::LinkSpeed() {
  std::int64_t speed = statistics_.Speed();
  // Zero readings do not overwrite lastSpeed, so it holds the last non-zero speed.
  if (speed != 0) flags_.lastSpeed = static_cast<std::int32_t>(speed);
  if (flags_.isdnSpeed != 0) speed = flags_.isdnSpeed;
  return speed;
}

// The gauges go up to the link's capacity in bytes per second.
void TransferPanels::ShowRates(std::int64_t speed) {
  const auto maximum = static_cast<std::uint32_t>(
      std::clamp<double>(Trunc(static_cast<double>(speed) * kBytesPerBit), 0, UINT32_MAX));
  const TransferRates rates = statistics_.Transfer();
  // Readings above the maximum are pinned to it only on the gauges; the texts below still show the
  // full rate.
  gauges_.SetGauges(maximum, std::min(rates.received, maximum), std::min(rates.sent, maximum));
  const std::string unit = " " + Text("IDS_ONLINE_KBS", "KB/s");
  view_.SetPanelText(DisplayLine::Rates, 0,
                     Text("IDS_ONLINE_DL", "DL:") + " " + RateText(rates.received) + unit);
  view_.SetPanelText(DisplayLine::Rates, 1,
                     Text("IDS_ONLINE_UL", "UL:") + " " + RateText(rates.sent) + unit);
}

void TransferPanels::ShowTotals() {
  const std::string unit = " " + Text("IDS_ONLINE_KB", "KB");
  view_.SetPanelText(
      DisplayLine::Totals, 0,
      Text("IDS_ONLINE_DL", "DL:") + " " + KilobytesText(statistics_.TotalReceived()) + unit);
  view_.SetPanelText(
      DisplayLine::Totals, 1,
      Text("IDS_ONLINE_UL", "UL:") + " " + KilobytesText(statistics_.TotalSent()) + unit);
}

// An ISDN link shows the speed of the channels in use.
void TransferPanels::ShowSpeed(std::int64_t speed) {
  // When the second channel is active, the two-channel speed wins even if this first check also
  // matched, because its check runs afterwards.
  if (flags_.isdn && !flags_.secondChannelActive) {
    speed = kIsdnOneChannel;
    flags_.isdnSpeed = kIsdnOneChannel;
  }
  if (flags_.secondChannelActive) {
    speed = kIsdnTwoChannels;
    flags_.isdnSpeed = kIsdnTwoChannels;
  }
  // A zero speed or the placeholder speed leaves the speed panel empty instead of showing a
  // number.
  const bool shown = speed != 0 && speed != kNoRealSpeed;
  view_.SetPanelText(DisplayLine::Address, 1, shown ? std::to_string(speed) : std::string());
}

std::string TransferPanels::Text(const char* key, const char* builtin) const {
  return texts_.GetLangText(key, builtin);
}

}  // namespace tarimetar
