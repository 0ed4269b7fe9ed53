#pragma once

namespace tarimetar {

// Starting the counter with the user's desktop session.
class Autostart {
 public:
  virtual ~Autostart() = default;
  // Creates the autostart entry when enabled, removes it otherwise;
  // failures are ignored.
  virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace tarimetar
