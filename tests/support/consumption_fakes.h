#pragma once

#include "app/consumption/consumption_view_model.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar::testing {

// The ports of the consumption window's view model, all fakes, over a
// temporary data directory; the clock stands at now.
struct ConsumptionFakes {
  explicit ConsumptionFakes(DateTime now) : clock(now) {}

  ConsumptionPorts Ports() { return {texts, messages, settings, launcher, shell, clock}; }
  ConsumptionPaths Paths() const { return {dir.Path(), "/opt/tarimetar/"}; }

  TempDir dir;
  MapTextSource texts;
  FakeMessages messages;
  MemorySettingsStore settings;
  FakeProcessLauncher launcher;
  FakeShell shell;
  FakeClock clock;
};

}  // namespace tarimetar::testing
