/*
 * Forwards detection's counting events to the engine, refreshes the type display when detection
 * picks a type, and closes the options dialog through an injected callback.
 */
#include "domain/dialup/counting_actions.h"

#include <utility>

namespace tarimetar {

CountingDetectionActions::CountingDetectionActions(CountingEngine& engine, Tariff& tariff,
                                                   const CounterFlags& flags,
                                                   Indicators& indicators,
                                                   std::function<void()> cancelOptions)
    : engine_(engine),
      tariff_(tariff),
      flags_(flags),
      indicators_(indicators),
      cancelOptions_(std::move(cancelOptions)) {}

void CountingDetectionActions::SelectType(std::optional<int> currentType) {
  // nullopt keeps the current type but still refreshes the displays.
  if (currentType) tariff_.CurrentType = *currentType;
  indicators_.ShowConnectionType();
  indicators_.ShowTypeCaption();
  // The counting tray shows its own figures; the type shows on the next tick.
  if (!flags_.counting) indicators_.UpdateTrayIdle();
}

void CountingDetectionActions::CancelOptionsDialog() {
  // An empty callback does nothing, as when no dialog exists.
  if (cancelOptions_) cancelOptions_();
}

}  // namespace tarimetar
