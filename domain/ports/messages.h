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
  // The same for a question whose Yes keeps data ("save this connection?"):
  // when the program is made to end while it is open, it counts as Yes,
  // where any other question counts as No (never "delete" unasked).
  virtual bool ConfirmKeepingData(const std::string& text) { return Confirm(text); }
  virtual void Beep() = 0;
};

}  // namespace tarimetar
