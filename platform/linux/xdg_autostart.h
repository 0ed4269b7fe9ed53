#pragma once

#include <string>
#include <utility>

#include "domain/ports/autostart.h"
#include "platform/linux/autostart.h"

namespace tarimetar {

// The autostart port over an XDG autostart entry that starts executable.
class XdgAutostart final : public Autostart {
 public:
  XdgAutostart(std::string entryPath, std::string executable)
      : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

  void SetEnabled(bool enabled) override { SetAutostart(entryPath_, enabled, executable_); }

  const std::string& entryPath() const { return entryPath_; }

 private:
  std::string entryPath_;
  std::string executable_;
};

}  // namespace tarimetar
