#pragma once

#include "app/counter_session.h"
#include "common/datetime.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"

namespace tarimetar::testing {

// The services a counter session runs on, all fakes; the test fires the
// scheduler's timers itself.
struct CounterSessionFakes {
  SessionServices Services() { return {clock, store, logger, statistics, dialup, sound, texts}; }

  // One second of counting.
  void Tick() {
    clock.Advance(1000);
    scheduler.Fire(TimerId::CountingTick);
  }

  FakeClock clock{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  MemorySettingsStore store;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  MapTextSource texts;
  FakeMessages messages;
  RecordingScheduler scheduler;
};

}  // namespace tarimetar::testing
