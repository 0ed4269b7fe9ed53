#pragma once

#include <string>

namespace tarimetar {

// Plays a wave file asynchronously by path. Returns whether playback could
// start (the file is there and readable, a player was started); how the
// playback ends is not waited for.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual bool Play(const std::string& path) = 0;
};

}  // namespace tarimetar
