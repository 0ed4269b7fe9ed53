#pragma once

#include <set>
#include <string>

#include "domain/ports/messages.h"

namespace tarimetar {

// Shows each information text once per run: a failure that is met again on
// every settings load (the telephony line that cannot be opened) is
// reported the first time only. Questions and beeps pass through.
class OnceMessages final : public Messages {
 public:
  explicit OnceMessages(Messages& messages) : messages_(messages) {}

  void Information(const std::string& text) override {
    if (shown_.insert(text).second) messages_.Information(text);
  }
  bool Confirm(const std::string& text) override { return messages_.Confirm(text); }
  bool ConfirmKeepingData(const std::string& text) override { return messages_.ConfirmKeepingData(text); }
  void Beep() override { messages_.Beep(); }

 private:
  Messages& messages_;
  std::set<std::string> shown_;
};

}  // namespace tarimetar
