#pragma once

#include <string>

namespace tarimetar {

// Message boxes and the system beep.
class Messages {
 public:
  virtual ~Messages() = default;
  virtual void Information(const std::string& text) = 0;
  // Yes/No question with Yes as the default button; true only for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  virtual void Beep() = 0;
};

}  // namespace tarimetar
