#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarimetar {

// What the header of a RIFF/WAVE file says about its sound.
struct WaveInfo {
  std::uint16_t format = 0;  // 1: integer PCM
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
};

// Reads the "fmt " and "data" chunks of a wave file. Nothing when the file
// cannot be read, is no RIFF/WAVE file, or its data chunk claims more bytes
// than the file holds.
std::optional<WaveInfo> ReadWaveInfo(const std::string& path);

// A complete 16-bit mono PCM wave file holding the samples.
std::string MonoWaveFile(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);

}  // namespace tarimetar
