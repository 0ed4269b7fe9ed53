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

#include "domain/counter_view.h"
#include "domain/ports/clock.h"
#include "domain/ports/connection_logger.h"
#include "domain/ports/dialup_control.h"
#include "domain/ports/messages.h"
#include "domain/ports/scheduler.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/shell.h"
#include "domain/ports/sound.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/text_source.h"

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

// Counts what the view asked a window to do.
class RecordingViewObserver final : public CounterViewObserver {
 public:
  void Render(const CounterViewState& state) override;
  void BringToFront() override { ++bringToFrontCount; }
  void ShowMainWindow() override { ++showMainWindowCount; }
  void ShowTrayMessage(const std::string& /*title*/, const std::string& text) override {
    trayMessages.push_back(text);
  }

  int renders = 0;
  int trayUpdates = 0;  // renders that changed the tray icon or tip
  int bringToFrontCount = 0;
  int showMainWindowCount = 0;
  std::vector<std::string> trayMessages;

 private:
  std::string trayIcon_;
  std::string trayTip_;
};

// A view that tells observer of every change from the start.
inline CounterView ObservedView(CounterViewObserver& observer) {
  CounterView view;
  view.SetObserver(&observer);
  return view;
}

// Records which timers run and fires their handlers on request.
class RecordingScheduler final : public Scheduler {
 public:
  void SetHandler(TimerId timer, std::function<void()> handler) override;
  void SetTimerEnabled(TimerId timer, bool enabled) override;
  // False for a timer that was never switched.
  bool IsEnabled(TimerId timer) const;
  // Runs the timer's handler once, whether it is enabled or not.
  void Fire(TimerId timer);

 private:
  std::map<TimerId, bool> enabled_;
  std::map<TimerId, std::function<void()>> handlers_;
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
  // Counts the call. failHangUp only records that the test's links stay
  // up: a refused hang-up is swallowed, as the port promises.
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
