#include "platform/fakes/fakes.h"

#include <stdexcept>

namespace tarimetar {

void FakeClock::Advance(std::int64_t ms) {
  now_ += static_cast<double>(ms) / kMsPerDay;
  tick_ += static_cast<std::uint32_t>(ms);
}

void RecordingDisplay::SetPanelText(std::string_view line, int panel, const std::string& text) {
  panels_[{std::string(line), panel}] = text;
}

void RecordingDisplay::SetTray(const std::string& iconName, const std::string& tip) {
  trayIcon = iconName;
  trayTip = tip;
  ++trayUpdates;
}

std::string RecordingDisplay::Panel(std::string_view line, int panel) const {
  const auto it = panels_.find(std::pair<std::string, int>{std::string(line), panel});
  return it == panels_.end() ? std::string() : it->second;
}

bool RecordingDisplay::PanelWasSet(std::string_view line, int panel) const {
  return panels_.count(std::pair<std::string, int>{std::string(line), panel}) != 0;
}

namespace {

template <typename Map>
std::optional<typename Map::mapped_type> Lookup(const Map& map, std::string_view name) {
  const auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

void RecordingControls::SetEnabled(std::string_view name, bool enabled) {
  enabled_[std::string(name)] = enabled;
}

void RecordingControls::SetChecked(std::string_view name, bool checked) {
  checked_[std::string(name)] = checked;
}

void RecordingControls::SetCaption(std::string_view name, const std::string& caption) {
  captions_[std::string(name)] = caption;
}

std::optional<bool> RecordingControls::Enabled(std::string_view name) const {
  return Lookup(enabled_, name);
}

std::optional<bool> RecordingControls::Checked(std::string_view name) const {
  return Lookup(checked_, name);
}

std::optional<std::string> RecordingControls::Caption(std::string_view name) const {
  return Lookup(captions_, name);
}

void RecordingTimers::SetTimerEnabled(std::string_view name, bool enabled) {
  enabled_[std::string(name)] = enabled;
}

bool RecordingTimers::IsEnabled(std::string_view name) const {
  return Lookup(enabled_, name).value_or(false);
}

void FakeMessages::Information(const std::string& text) {
  informations.push_back(text);
  if (whileInformationOpen) whileInformationOpen();
}

bool FakeMessages::Confirm(const std::string& text) {
  questions.push_back(text);
  if (answers_.empty()) return defaultAnswer;
  const bool answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool FakeMessages::ConfirmDefaultYes(const std::string& text) {
  defaultYesQuestions.push_back(text);
  return Confirm(text);
}

void FakeDialupControl::HangUpAll() {
  ++hangUps;
  if (failHangUp) throw std::runtime_error("hang-up failed");
}

std::string MapTextSource::GetLangText(std::string_view key, std::string_view builtin) const {
  const auto it = texts_.find(key);
  return it == texts_.end() ? std::string(builtin) : it->second;
}

std::optional<StoredValue> MemorySettingsStore::Read(std::string_view name) const {
  return Lookup(values_, name);
}

void MemorySettingsStore::Write(std::string_view name, const StoredValue& value) {
  values_[std::string(name)] = value;
}

void MemorySettingsStore::Remove(std::string_view name) {
  const auto it = values_.find(name);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace tarimetar
