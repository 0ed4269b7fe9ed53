#include "domain/counting.h"

#include <cmath>
#include <cstdio>

#include "common/decimal.h"
#include "domain/charge.h"
#include "domain/transfer_panels.h"

namespace tarimetar {
namespace {

// Hang up when the current impulse has this many seconds left or fewer
// (after rounding and adding one), so the line is gone before the next one.
constexpr double kHangUpSecondsBeforeEnd = 4;

std::string WholeNumberText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", value);
  return buffer;
}

}  // namespace

CountingEngine::CountingEngine(Tariff& tariff, CounterSettings& settings, CounterFlags& flags,
                               Indicators& indicators, CounterPorts ports)
    : tariff_(tariff), settings_(settings), flags_(flags), indicators_(indicators), ports_(ports) {}

void CountingEngine::BeginCount() {
  ++countSerial_;
  resumedStart_.reset();
  flags_.lastSpeed = 0;
  flags_.isdnSpeed = 0;
  if (ports_.statistics.IsBound()) ports_.statistics.StartStatistics();
  nextAlarmAt_ = settings_.AlarmAmount;
  countOrigin_ = ports_.clock.Now();
  main_.StartInstant = countOrigin_;

  const std::int64_t speed = ports_.dialup.TotalConnectSpeed();
  if (speed == kIsdnOneChannel || speed == kIsdnTwoChannels) flags_.isdn = true;
  if (speed == kIsdnTwoChannels) StartSecondChannel();

  main_.StartTick = ports_.clock.TickCount();
  timed_ = true;
  flags_.counting = true;
  SetIdleControlsEnabled(false);

  disconnectAtImpulseEnd_ = false;
  SetDisconnectCommands(ports_.view, true);

  ResetCharges();

  // A detected connection was already being set up for StartLength seconds;
  // the first tick applies the allowance in every case.
  double allowance = 0;
  if (settings_.DetectTapi || settings_.DetectConnectionType) {
    allowance = settings_.StartLength / kSecondsPerDay;
    main_.StartInstant -= allowance;
  }
  indicators_.ShowCountStart(FormatElapsed(allowance, ports_.texts));
  ports_.scheduler.SetTimerEnabled(TimerId::CountingTick, true);
}

bool CountingEngine::ResumeCount(DateTime start) {
  if (!flags_.counting || !std::isfinite(start) || !(start <= countOrigin_)) return false;
  resumedStart_ = start;
  main_.StartInstant = start;
  // Charged up to now at once: a link that drops before the next tick still
  // logs what the call cost.
  main_.Cost = ApplyCharge(ComputeCharge(tariff_, start, CountedNow()), main_.Impulses, main_.Progress);
  previousProgress_ = main_.Progress;
  return true;
}

void CountingEngine::EndCount() {
  // The logger may ask whether to save the connection; detection or the end
  // of the session can call EndCount again while that box is open, and the
  // connection must be logged once.
  if (ending_) return;
  ending_ = true;
  struct EndingGuard {
    bool& flag;
    ~EndingGuard() { flag = false; }
  } guard{ending_};

  ports_.scheduler.SetTimerEnabled(TimerId::CountingTick, false);
  endInstant_ = timed_ ? CountedNow() : ports_.clock.Now();
  Play(settings_.DisconnectSound, settings_.DisconnectSoundDat);
  // No foreign window's title carries the figures yet, so none is restored.
  previousProgress_ = 0;
  StopSecondChannel();

  ports_.logger.LogConnection(ConnectionSoFar(endInstant_));

  ResetCharges();
  SetIdleControlsEnabled(true);
  // Only offered again in manual mode; otherwise left as detection set it.
  if (flags_.manualMode) ports_.view.SetEnabled(Command::Start, true);

  disconnectAtImpulseEnd_ = false;
  SetDisconnectCommands(ports_.view, false);

  indicators_.ShowIdleTextsKeepingTotals();
  if (transferPanels_ != nullptr) transferPanels_->ResetGauges();
  indicators_.ShowProductName();

  flags_.counting = false;
  timed_ = false;
  resumedStart_.reset();
  flags_.secondChannelActive = false;
  flags_.isdn = false;
  flags_.speedPollCounter = 0;
  flags_.pendingConnectPress = false;
  indicators_.UpdateTrayIdle();
}

void CountingEngine::OnTick() {
  if (!flags_.counting) return;  // a tick queued before EndCount stopped the timer
  const std::uint64_t count = countSerial_;
  const DateTime now = CountedNow();
  // The same bits on every tick: the journal and the log identify the
  // connection by its start.
  main_.StartInstant = resumedStart_ ? *resumedStart_ : countOrigin_ - settings_.StartLength / kSecondsPerDay;
  const double elapsedDays = resumedStart_ ? now - *resumedStart_
                                           : ElapsedMs(main_.StartTick) / kMsPerDay +
                                                 settings_.StartLength / kSecondsPerDay;
  main_.Cost = ApplyCharge(ComputeCharge(tariff_, main_.StartInstant, now), main_.Impulses, main_.Progress);
  if (flags_.secondChannelActive) ChargeSecondChannel(now);

  if (Frac(previousProgress_) > Frac(main_.Progress)) SignalImpulseStart();
  if (settings_.PartImpulseSound && tariff_.CurrentType != 0) WarnBeforeImpulseEnd(now);
  if (disconnectAtImpulseEnd_) HangUpAtImpulseEnd(now);
  // The hang-up waits with the event loop running: the connection may have
  // ended meanwhile.
  if (!StillCounting(count)) return;
  previousProgress_ = main_.Progress;

  ShowTick(DisplayValues(elapsedDays));
  CheckSpendingAlarm();
  // The alarm's message box runs the event loop: the connection may have
  // ended and been logged meanwhile.
  if (!StillCounting(count)) return;
  ports_.logger.UpdateJournal(ConnectionSoFar(now));
}

// The figures of a tick reach the window in one publish. The tray is shown
// before a spending alarm opens its box, so the idle tray of a connection
// ending meanwhile is never overwritten.
void CountingEngine::ShowTick(const TickDisplay& values) {
  const CounterView::Batch batch(ports_.view);
  if (transferPanels_ != nullptr) transferPanels_->UpdateTransferPanels();
  indicators_.ShowCounting(values);
  UpdateTrayCounting(values);
}

void CountingEngine::SetDisconnectAtImpulseEnd(bool armed) {
  disconnectAtImpulseEnd_ = armed;
  ports_.view.SetChecked(Command::DisconnectAtImpulseEnd, armed);
}

void CountingEngine::StartSecondChannel() {
  if (flags_.secondChannelActive) return;
  second_.Cost = 0;
  flags_.secondChannelActive = true;
  second_.Impulses = 0;
  second_.Progress = 0;
  const DateTime now = timed_ ? CountedNow() : ports_.clock.Now();
  second_.StartInstant = now - settings_.StartLength / kSecondsPerDay;
  second_.StartTick = ports_.clock.TickCount();
}

void CountingEngine::StopSecondChannel() {
  if (!flags_.secondChannelActive) return;
  finishedSecondCost_ += second_.Cost;
  second_.Cost = 0;
  finishedSecondImpulses_ += second_.Impulses;
  flags_.secondChannelActive = false;
  second_.Impulses = 0;
  second_.Progress = 0;
  second_.StartInstant = 0;
}

DateTime CountingEngine::CountedNow() const {
  return countOrigin_ + ElapsedMs(main_.StartTick) / kMsPerDay;
}

std::int32_t CountingEngine::ElapsedMs(std::uint32_t startTick) const {
  return static_cast<std::int32_t>(ports_.clock.TickCount() - startTick);
}

void CountingEngine::ChargeSecondChannel(DateTime now) {
  second_.StartInstant = now - ElapsedMs(second_.StartTick) / kMsPerDay;
  second_.Cost =
      ApplyCharge(ComputeCharge(tariff_, second_.StartInstant, now), second_.Impulses, second_.Progress);
}

void CountingEngine::SignalImpulseStart() {
  Play(settings_.ImpulseSound, settings_.ImpulseSoundDat);
}

std::optional<double> CountingEngine::CurrentImpulseLength(DateTime now) const {
  if (tariff_.CurrentType <= 0) return std::nullopt;
  const TariffCell* cell = tariff_.ImpulseLengths.Cell(HourOf(now), tariff_.CurrentType - 1);
  if (cell == nullptr || !cell->number || !(*cell->number > 0)) return std::nullopt;
  return *cell->number;
}

void CountingEngine::WarnBeforeImpulseEnd(DateTime now) {
  const auto length = CurrentImpulseLength(now);
  if (!length) return;
  const int period = settings_.PartImpulseSoundPeriod;
  if (!(period + 1 < *length)) return;
  const double remaining = *length - Frac(main_.Progress) * *length;
  if (Round(remaining) + 1 != period) return;
  if (disconnectAtImpulseEnd_ && !settings_.PartImpulseEndSoundDat.empty()) {
    Play(true, settings_.PartImpulseEndSoundDat);
  } else {
    Play(true, settings_.PartImpulseSoundDat);
  }
}

void CountingEngine::HangUpAtImpulseEnd(DateTime now) {
  const auto length = CurrentImpulseLength(now);
  if (!length) return;
  const double used = Frac(main_.Progress) * *length;
  if (Round(*length - used) + 1 > kHangUpSecondsBeforeEnd) return;
  // A failed hang-up leaves the connection up; the next tick tries again.
  ports_.dialup.HangUpAll();
}

FinishedConnection CountingEngine::ConnectionSoFar(DateTime end) const {
  FinishedConnection connection;
  connection.start = main_.StartInstant;
  connection.end = end;
  connection.cost = main_.Cost + second_.Cost + finishedSecondCost_;
  connection.impulses = static_cast<std::int32_t>(
      Trunc(main_.Impulses + second_.Impulses + finishedSecondImpulses_));
  connection.typeName = tariff_.CurrentTypeName();
  return connection;
}

double CountingEngine::TotalCost() const {
  return main_.Cost + second_.Cost + finishedSecondCost_;
}

TickDisplay CountingEngine::DisplayValues(double elapsedDays) const {
  TickDisplay values;
  values.totalImpulses = WholeNumberText(Trunc(main_.Impulses) + Trunc(finishedSecondImpulses_) +
                                         Trunc(second_.Impulses));
  values.totalCost = FormatFixed(Round(TotalCost() * 100) * 0.01, 2);
  values.percent1 = static_cast<int>(Trunc(Frac(main_.Progress) * 100));
  values.percent2 = static_cast<int>(Trunc(Frac(second_.Progress) * 100));
  values.elapsed = FormatElapsed(elapsedDays, ports_.texts);
  values.secondChannel = flags_.secondChannelActive;
  return values;
}

void CountingEngine::CheckSpendingAlarm() {
  // An alarm amount of zero or less means no alarm at all.
  if (!settings_.Alarm || settings_.AlarmAmount <= 0 || nextAlarmAt_ <= 0) return;
  const double spent = Trunc(TotalCost());
  if (!(spent > 0) || std::fmod(spent, nextAlarmAt_) != 0 || !(main_.Progress > 0)) return;

  Play(settings_.AlarmSound, settings_.AlarmSoundDat);
  // Raised before the box opens: the ticks that run while it is open must
  // not repeat the alarm.
  nextAlarmAt_ += settings_.AlarmAmount;
  ports_.messages.Beep();
  ports_.view.BringToFront();
  ports_.messages.Information(ports_.texts.GetLangText("IDS_YOU_SPENT", "Potrošili ste") + " " +
                              WholeNumberText(spent) + " " +
                              ports_.texts.GetLangText("IDS_LONG_VALUTE", "kuna"));
}

void CountingEngine::UpdateTrayCounting(const TickDisplay& values) {
  std::string speed = "0";
  if (flags_.isdnSpeed > 0) {
    speed = std::to_string(flags_.isdnSpeed);
  } else if (flags_.lastSpeed > 0) {
    speed = std::to_string(flags_.lastSpeed);
  }
  const std::string percent2 =
      flags_.isdnSpeed == kIsdnTwoChannels ? " " + std::to_string(values.percent2) : "";
  indicators_.UpdateTrayCounting(values, speed, percent2);
}

// Connecting again is not offered while a connection is counted; the options
// that must not change meanwhile are locked by the options dialog itself,
// which asks whether a count runs.
void CountingEngine::SetIdleControlsEnabled(bool enabled) {
  ports_.view.SetEnabled(Command::Connect, enabled);
}

void SetDisconnectCommands(CounterView& view, bool counting) {
  view.SetEnabled(Command::Disconnect, counting);
  view.SetEnabled(Command::DisconnectAtImpulseEnd, counting);
  view.SetChecked(Command::DisconnectAtImpulseEnd, false);
}

void CountingEngine::ResetCharges() {
  main_.Progress = 0;
  main_.Impulses = 0;
  main_.Cost = 0;
  finishedSecondCost_ = 0;
  finishedSecondImpulses_ = 0;
  second_.Cost = 0;
  second_.Impulses = 0;
  second_.Progress = 0;
}

bool CountingEngine::StillCounting(std::uint64_t serial) const {
  return flags_.counting && countSerial_ == serial;
}

void CountingEngine::Play(bool on, const std::string& path) {
  if (on && !path.empty()) ports_.sound.Play(path);
}

}  // namespace tarimetar
