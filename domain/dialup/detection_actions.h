#pragma once

#include <optional>

// What connection detection asks of the rest of the counter: the counting
// lifecycle, the choice of connection type and the options dialog.
namespace tarimetar {

class DetectionActions {
 public:
  virtual ~DetectionActions() = default;
  virtual void BeginCount() = 0;
  virtual void EndCount() = 0;
  virtual void StartSecondChannel() = 0;
  virtual void StopSecondChannel() = 0;
  // Sets CurrentType when a value is given (0 = no type), then shows the
  // current type as a change of type does: StatusBar1's first panel, the
  // caption of popVrstaVeze, the tray icon and tip.
  virtual void SelectType(std::optional<int> currentType) = 0;
  // Closes the options dialog, if open, as if cancelled.
  virtual void CancelOptionsDialog() = 0;
};

}  // namespace tarimetar
