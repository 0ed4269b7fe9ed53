#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/ports/clock.h"
#include "domain/ports/connection_logger.h"
#include "domain/ports/controls.h"
#include "domain/ports/dialup_control.h"
#include "domain/ports/display.h"
#include "domain/ports/messages.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/shell.h"
#include "domain/ports/sound.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/text_source.h"
#include "domain/ports/timers.h"

// In-memory implementations of every port of the counter core. They record
// what they were asked and answer what a test scripted, so the core runs
// without a desktop.
namespace tarimetar {

// A clock whose wall time and tick count a test sets; Advance moves both.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTime now = 0, std::uint32_t tick = 0) : now_(now), tick_(tick) {}

  DateTime Now() const override { return now_; }
  std::uint32_t TickCount() const override { return tick_; }

  void SetNow(DateTime now) { now_ = now; }
  void SetTickCount(std::uint32_t tick) { tick_ = tick; }
  // Moves the wall clock and the tick count (wrapping at 2^32) by ms.
  void Advance(std::int64_t ms);

 private:
  DateTime now_;
  std::uint32_t tick_;
};

class RecordingDisplay final : public Display {
 public:
  void SetStatusLine(const std::string& text) override { statusLine = text; }
  void SetPanelText(std::string_view line, int panel, const std::string& text) override;
  void SetWindowCaption(const std::string& text) override { caption = text; }
  void SetApplicationTitle(const std::string& text) override { applicationTitle = text; }
  void SetTray(const std::string& iconName, const std::string& tip) override;
  void ShowMainWindow() override { ++showMainWindowCount; }
  void BringToFront() override { ++bringToFrontCount; }

  // Last text of a panel; empty when it was never set.
  std::string Panel(std::string_view line, int panel) const;
  bool PanelWasSet(std::string_view line, int panel) const;

  std::string statusLine;
  std::string caption;
  std::string applicationTitle;
  std::string trayIcon;
  std::string trayTip;
  int trayUpdates = 0;
  int showMainWindowCount = 0;
  int bringToFrontCount = 0;

 private:
  std::map<std::pair<std::string, int>, std::string, std::less<>> panels_;
};

class RecordingControls final : public Controls {
 public:
  void SetEnabled(std::string_view name, bool enabled) override;
  void SetChecked(std::string_view name, bool checked) override;
  void SetCaption(std::string_view name, const std::string& caption) override;

  // Last state set for a control; empty when never set.
  std::optional<bool> Enabled(std::string_view name) const;
  std::optional<bool> Checked(std::string_view name) const;
  std::optional<std::string> Caption(std::string_view name) const;

 private:
  std::map<std::string, bool, std::less<>> enabled_;
  std::map<std::string, bool, std::less<>> checked_;
  std::map<std::string, std::string, std::less<>> captions_;
};

class RecordingTimers final : public Timers {
 public:
  void SetTimerEnabled(std::string_view name, bool enabled) override;
  // False for a timer that was never switched.
  bool IsEnabled(std::string_view name) const;

 private:
  std::map<std::string, bool, std::less<>> enabled_;
};

// Answers Confirm from a script (then defaultAnswer) and records every box.
class FakeMessages final : public Messages {
 public:
  void Information(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Beep() override { ++beeps; }

  void QueueAnswer(bool yes) { answers_.push_back(yes); }

  bool defaultAnswer = false;
  std::vector<std::string> informations;
  std::vector<std::string> questions;
  // The questions asked with Yes as the default button (also in questions).
  int beeps = 0;
  // Run inside Information and Confirm, as a modal box lets timers run
  // meanwhile.
  std::function<void()> whileInformationOpen;
  std::function<void()> whileQuestionOpen;

 private:
  std::deque<bool> answers_;
};

// Records every attempt to play; playback starts unless told otherwise.
class RecordingSoundPlayer final : public SoundPlayer {
 public:
  bool Play(const std::string& path) override {
    played.push_back(path);
    return startsPlayback;
  }
  std::vector<std::string> played;
  bool startsPlayback = true;
};

class FakeStatisticsLibrary final : public StatisticsLibrary {
 public:
  bool IsBound() const override { return bound; }
  void StartStatistics() override { ++startCount; }
  std::string IP() override { return bound ? ip : "0.0.0.0"; }
  std::int32_t Speed() override { return bound ? speed : 0; }
  std::uint32_t TotalReceived() override { return bound ? totalReceived : 0; }
  std::uint32_t TotalSent() override { return bound ? totalSent : 0; }
  TransferRates Transfer() override { return bound ? rates : TransferRates{}; }

  bool bound = true;
  int startCount = 0;
  std::string ip = "10.0.0.1";
  std::int32_t speed = 0;
  std::uint32_t totalReceived = 0;
  std::uint32_t totalSent = 0;
  TransferRates rates;
};

class FakeDialupControl final : public DialupControl {
 public:
  // Counts the call; throws std::runtime_error when failHangUp is set.
  void HangUpAll() override;
  std::int64_t TotalConnectSpeed() override { return totalConnectSpeed; }

  int hangUps = 0;
  bool failHangUp = false;
  // Runs inside HangUpAll, as the real wait lets the event loop run.
  std::function<void()> whileHangingUp;
  std::int64_t totalConnectSpeed = 0;
};

class RecordingConnectionLogger final : public ConnectionLogger {
 public:
  void LogConnection(const FinishedConnection& connection) override {
    logged.push_back(connection);
    // Runs where a real logger may ask whether to save: with the box open.
    if (whileLogging) whileLogging();
  }
  void UpdateJournal(const FinishedConnection& soFar) override {
    journal = soFar;
    ++journalUpdates;
  }
  std::function<void()> whileLogging;
  std::vector<FinishedConnection> logged;
  std::optional<FinishedConnection> journal;  // the last journal update
  int journalUpdates = 0;
};

// Language texts from a map; keys not in it answer the built-in text.
class MapTextSource final : public TextSource {
 public:
  MapTextSource() = default;
  explicit MapTextSource(std::map<std::string, std::string, std::less<>> texts)
      : texts_(std::move(texts)) {}

  std::string GetLangText(std::string_view key, std::string_view builtin) const override;
  void Set(std::string key, std::string text) { texts_[std::move(key)] = std::move(text); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

class FakeShell final : public Shell {
 public:
  struct Launch {
    std::string file;
    std::string parameters;
    std::string directory;
  };

  void LaunchFile(const std::string& file, const std::string& parameters,
                  const std::string& directory) override {
    launched.push_back({file, parameters, directory});
  }
  bool FileExists(const std::string& path) const override {
    return existingFiles.count(path) != 0;
  }

  std::vector<Launch> launched;
  std::set<std::string> existingFiles;
};

// A settings key held in memory.
class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<StoredValue> Read(std::string_view name) const override;
  void Write(std::string_view name, const StoredValue& value) override;
  void Remove(std::string_view name) override;

  std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace tarimetar
