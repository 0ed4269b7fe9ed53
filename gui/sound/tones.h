#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarimetar {

// One note of a short signal: a pitch (0 for a rest), how long it sounds
// and how loud, 0..1.
struct Note {
  double frequency;
  int milliseconds;
  double volume = 0.5;
};

inline constexpr std::uint32_t kToneSampleRate = 22050;

// The notes as 16-bit samples: a sine with a soft octave overtone, each
// note faded in and out so that nothing clicks.
std::vector<std::int16_t> Synthesize(const std::vector<Note>& notes);

// The counter's event sounds: file name and notes.
struct EventSound {
  std::string fileName;
  std::vector<Note> notes;
};
std::vector<EventSound> EventSounds();

}  // namespace tarimetar
