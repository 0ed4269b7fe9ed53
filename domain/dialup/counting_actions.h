#pragma once

#include <functional>
#include <optional>

#include "domain/counting.h"
#include "domain/dialup/detection_actions.h"
#include "domain/indicators.h"
#include "domain/ports/text_source.h"
#include "domain/tariff.h"

// Connection detection acting on the running counter: the counting
// lifecycle of the engine and the connection type shown everywhere.
namespace tarimetar {

class CountingDetectionActions final : public DetectionActions {
 public:
  // cancelOptions closes the options dialog as if cancelled; may be empty
  // while there is no dialog.
  CountingDetectionActions(CountingEngine& engine, Tariff& tariff, const CounterFlags& flags,
                           Indicators& indicators, std::function<void()> cancelOptions = {});

  void BeginCount() override { engine_.BeginCount(); }
  void EndCount() override { engine_.EndCount(); }
  void StartSecondChannel() override { engine_.StartSecondChannel(); }
  void StopSecondChannel() override { engine_.StopSecondChannel(); }
  void SelectType(std::optional<int> currentType) override;
  void CancelOptionsDialog() override;

 private:
  CountingEngine& engine_;
  Tariff& tariff_;
  const CounterFlags& flags_;
  Indicators& indicators_;
  std::function<void()> cancelOptions_;
};

}  // namespace tarimetar
