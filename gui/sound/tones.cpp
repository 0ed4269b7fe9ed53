#include "gui/sound/tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarimetar {

namespace {

constexpr double kFadeSeconds = 0.012;

double Envelope(double time, double length) {
  const double fadeIn = std::min(time / kFadeSeconds, 1.0);
  const double fadeOut = std::clamp((length - time) / (length * 0.6), 0.0, 1.0);
  return fadeIn * fadeOut;
}

void AppendNote(const Note& note, std::vector<std::int16_t>& samples) {
  const int count = note.milliseconds * static_cast<int>(kToneSampleRate) / 1000;
  const double length = static_cast<double>(count) / kToneSampleRate;
  for (int index = 0; index < count; ++index) {
    const double time = static_cast<double>(index) / kToneSampleRate;
    const double phase = 2 * std::numbers::pi * note.frequency * time;
    const double wave = note.frequency > 0 ? 0.8 * std::sin(phase) + 0.2 * std::sin(2 * phase) : 0;
    const double value = wave * note.volume * Envelope(time, length);
    samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
  }
}

// Pitches of the notes used, in hertz.
constexpr double kE5 = 659.26, kG5 = 783.99, kA5 = 880.0, kC6 = 1046.5, kE6 = 1318.5;

}  // namespace

std::vector<std::int16_t> Synthesize(const std::vector<Note>& notes) {
  std::vector<std::int16_t> samples;
  for (const Note& note : notes) AppendNote(note, samples);
  return samples;
}

std::vector<EventSound> EventSounds() {
  return {
      // Connected: a rising chime.
      {"Alo.wav", {{kE5, 120}, {kA5, 120}, {kE6, 260}}},
      // Counting ended: the chime falling.
      {"Kraj.wav", {{kE6, 120}, {kA5, 120}, {kE5, 260}}},
      // A new impulse: one short, quiet blip.
      {"Impuls.wav", {{kC6, 90, 0.35}}},
      // The impulse is about to end: two soft ticks.
      {"DioImpulsa.wav", {{kG5, 60, 0.35}, {0, 70}, {kG5, 60, 0.35}}},
      // The impulse is about to end and the line will be hung up.
      {"KrajImpulsa.wav", {{kC6, 80}, {kG5, 80}, {kE5, 80}, {0, 40}, {kE5, 160}}},
      // Spending alarm: three two-tone calls.
      {"Alarm.wav",
       {{kA5, 110, 0.6},
        {kE6, 110, 0.6},
        {0, 60},
        {kA5, 110, 0.6},
        {kE6, 110, 0.6},
        {0, 60},
        {kA5, 110, 0.6},
        {kE6, 200, 0.6}}},
  };
}

}  // namespace tarimetar
