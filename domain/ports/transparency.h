#pragma once

namespace tarimetar {

// Transparency of the counter's main window.
class Transparency {
 public:
  virtual ~Transparency() = default;
  // Whether the desktop can show the window translucent.
  virtual bool IsAvailable() const = 0;
  // 100 is opaque; values below 10 count as 10, above 100 as 100.
  virtual void SetTransparency(int percent) = 0;
};

}  // namespace tarimetar
