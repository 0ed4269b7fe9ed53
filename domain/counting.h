#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "domain/counter_view.h"
#include "domain/indicators.h"
#include "domain/ports/clock.h"
#include "domain/ports/connection_logger.h"
#include "domain/ports/dialup_control.h"
#include "domain/ports/messages.h"
#include "domain/ports/scheduler.h"
#include "domain/ports/sound.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/text_source.h"
#include "domain/settings.h"
#include "domain/tariff.h"

// The count of one connection: BeginCount, the one-second tick, the second
// ISDN channel and EndCount, which logs the connection.
namespace tarimetar {

class TransferPanels;

struct ChannelCount {
  std::uint32_t StartTick = 0;
  DateTime StartInstant = 0;
  double Impulses = 0;
  double Progress = 0;
  double Cost = 0;
};

// Everything outside the core the count talks to.
struct CounterPorts {
  Clock& clock;
  CounterView& view;
  Scheduler& scheduler;
  Messages& messages;
  SoundPlayer& sound;
  StatisticsLibrary& statistics;
  DialupControl& dialup;
  ConnectionLogger& logger;
  const TextSource& texts;
};

// Program-wide flags shared by the count, detection and the main window.
struct CounterFlags {
  bool counting = false;
  bool manualMode = true;
  bool secondChannelActive = false;
  bool isdn = false;
  int speedPollCounter = 0;
  std::int64_t isdnSpeed = 0;
  std::int32_t lastSpeed = 0;  // last connect speed the statistics library reported
  bool pendingConnectPress = false;
};

// The connection speeds of one and two ISDN channels, in bit/s.
inline constexpr std::int64_t kIsdnOneChannel = 64000;
inline constexpr std::int64_t kIsdnTwoChannels = 128000;

// Disconnect and disconnect-at-impulse-end are offered only while counting;
// the latter starts unchecked either way.
void SetDisconnectCommands(CounterView& view, bool counting);

class CountingEngine {
 public:
  CountingEngine(Tariff& tariff, CounterSettings& settings, CounterFlags& flags,
                 Indicators& indicators, CounterPorts ports);

  void BeginCount();
  // Makes the count just begun continue a connection begun at `start` by an
  // earlier run (a call still up when the counter restarts): charged and
  // logged from that start, with those exact bits. False, changing nothing,
  // when no count runs or the start lies after the count's beginning.
  bool ResumeCount(DateTime start);
  void EndCount();
  // The counting tick, once a second while counting.
  void OnTick();
  void StartSecondChannel();
  void StopSecondChannel();
  // The transfer figures refreshed on every tick; none when not set.
  void SetTransferPanels(TransferPanels* panels) { transferPanels_ = panels; }

  // Arms or disarms the hang-up at the end of the impulse, and shows it.
  void SetDisconnectAtImpulseEnd(bool armed);
  bool DisconnectAtImpulseEnd() const { return disconnectAtImpulseEnd_; }

  bool Counting() const { return flags_.counting; }
  const ChannelCount& MainChannel() const { return main_; }
  const ChannelCount& SecondChannel() const { return second_; }
  double FinishedSecondCost() const { return finishedSecondCost_; }
  double FinishedSecondImpulses() const { return finishedSecondImpulses_; }
  double PreviousProgress() const { return previousProgress_; }
  int NextAlarmAt() const { return nextAlarmAt_; }
  DateTime EndInstant() const { return endInstant_; }
  // The cost of the connection so far, both channels.
  double RunningCost() const { return TotalCost(); }

 private:
  // Milliseconds since startTick, read as a signed 32-bit difference so the
  // tick count may wrap around during a connection.
  std::int32_t ElapsedMs(std::uint32_t startTick) const;
  // The wall clock at BeginCount plus the elapsed tick count: the time the
  // count is charged and logged by. A change of the wall clock during the
  // connection (a daylight-saving change, the user setting the clock) moves
  // neither the start nor the elapsed time.
  DateTime CountedNow() const;
  void ChargeSecondChannel(DateTime now);
  void SignalImpulseStart();
  // Impulse length of the current hour for CurrentType; empty when there is
  // no usable entry.
  std::optional<double> CurrentImpulseLength(DateTime now) const;
  void WarnBeforeImpulseEnd(DateTime now);
  void HangUpAtImpulseEnd(DateTime now);
  TickDisplay DisplayValues(double elapsedDays) const;
  void ShowTick(const TickDisplay& values);
  // The connection as it would be logged if it ended at `end`; the second
  // channel's running charges are included (EndCount folds them in first).
  FinishedConnection ConnectionSoFar(DateTime end) const;
  double TotalCost() const;
  void CheckSpendingAlarm();
  void UpdateTrayCounting(const TickDisplay& values);
  void SetIdleControlsEnabled(bool enabled);
  void ResetCharges();
  void Play(bool on, const std::string& path);
  // False once the count numbered `serial` has ended, even when another one
  // began meanwhile (a modal box or a hang-up wait lets detection run).
  bool StillCounting(std::uint64_t serial) const;

  Tariff& tariff_;
  CounterSettings& settings_;
  CounterFlags& flags_;
  Indicators& indicators_;
  CounterPorts ports_;
  TransferPanels* transferPanels_ = nullptr;
  ChannelCount main_;
  ChannelCount second_;
  double finishedSecondCost_ = 0;
  double finishedSecondImpulses_ = 0;
  double previousProgress_ = 0;
  int nextAlarmAt_ = 0;
  DateTime endInstant_ = 0;
  DateTime countOrigin_ = 0;  // the wall clock at BeginCount
  std::optional<DateTime> resumedStart_;  // the start of a resumed connection
  bool timed_ = false;        // countOrigin_ and the main StartTick belong to a count
  std::uint64_t countSerial_ = 0;  // raised by every BeginCount
  bool ending_ = false;            // EndCount is logging the connection
  bool disconnectAtImpulseEnd_ = false;
};

}  // namespace tarimetar
