#pragma once

#include <string>

namespace tarimetar {

// Plays a wave file asynchronously by path; failures are swallowed.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void Play(const std::string& path) = 0;
};

}  // namespace tarimetar
