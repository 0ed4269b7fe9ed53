/*
 * Bodies of the recording fakes declared in fakes.h. Each stores what it was asked in public
 * counters and lists. The hooks (whileInformationOpen, whileQuestionOpen, whileHangingUp) run
 * inside the call after the call has been recorded, so a test can act while a box or a wait would
 * be open.
 */
#include "platform/fakes/fakes.h"

namespace tarimetar {

void FakeClock::Advance(std::int64_t ms) {
  // now_ counts days, so the milliseconds are divided by kMsPerDay.
  now_ += static_cast<double>(ms) / kMsPerDay;
  // The cast wraps modulo 2^32: a tick of 4294967290 advanced by 10 ms reads 4, and a negative ms
  // moves the tick back the same way.
  tick_ += static_cast<std::uint32_t>(ms);
}

void RecordingViewObserver::Render(const CounterViewState& state) {
  ++renders;
  // Compared with the last rendered icon and tip, so trayUpdates counts only renders that change
  // either of them.
  if (state.trayIcon == trayIcon_ && state.trayTip == trayTip_) return;
  trayIcon_ = state.trayIcon;
  trayTip_ = state.trayTip;
  ++trayUpdates;
}

void RecordingScheduler::SetHandler(TimerId timer, std::function<void()> handler) {
  handlers_[timer] = std::move(handler);
}

void RecordingScheduler::SetTimerEnabled(TimerId timer, bool enabled) { enabled_[timer] = enabled; }

bool RecordingScheduler::IsEnabled(TimerId timer) const {
  const auto it = enabled_.find(timer);
  return it != enabled_.end() && it->second;
}

void RecordingScheduler::Fire(TimerId timer) {
  const auto it = handlers_.find(timer);
  if (it != handlers_.end() && it->second) it->second();
}

void FakeMessages::Information(const std::string& text) {
  informations.push_back(text);
  if (whileInformationOpen) whileInformationOpen();
}

bool FakeMessages::Confirm(const std::string& text) {
  questions.push_back(text);
  // The hook runs before an answer is taken, so an answer it queues is the one this call returns.
  if (whileQuestionOpen) whileQuestionOpen();
  if (answers_.empty()) return defaultAnswer;
  const bool answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void FakeDialupControl::HangUpAll() {
  ++hangUps;
  if (whileHangingUp) whileHangingUp();
}

std::string MapTextSource::GetLangText(std::string_view key, std::string_view builtin) const {
  const auto it = texts_.find(key);
  return it == texts_.end() ? std::string(builtin) : it->second;
}

std::optional<StoredValue> MemorySettingsStore::Read(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Write(std::string_view name, const StoredValue& value) {
  values_[std::string(name)] = value;
}

void MemorySettingsStore::Remove(std::string_view name) {
  const auto it = values_.find(name);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace tarimetar
