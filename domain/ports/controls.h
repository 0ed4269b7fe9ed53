#pragma once

#include <string>
#include <string_view>

namespace tarimetar {

// Enabled, checked state and captions of menu items and dialog controls,
// addressed by their object names ("menStart", "chkDetect", ...). Names of
// controls that do not exist (yet) are remembered and applied when they do.
class Controls {
 public:
  virtual ~Controls() = default;
  virtual void SetEnabled(std::string_view name, bool enabled) = 0;
  virtual void SetChecked(std::string_view name, bool checked) = 0;
  virtual void SetCaption(std::string_view name, const std::string& caption) = 0;
};

}  // namespace tarimetar
