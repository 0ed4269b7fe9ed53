/*
 * Reads the format and data size out of a RIFF/WAVE file and builds a 16-bit mono PCM file in
 * memory. Shared little-endian readers and writers serve both directions: ReadWaveInfo walks the
 * chunk list and fills WaveInfo from the 16-byte format chunk, while MonoWaveFile writes a fixed
 * 44-byte header followed by the samples.
 */
#include "gui/sound/wave_file.h"

#include <array>
#include <fstream>

namespace tarimetar {

namespace {

// Assembles from the last byte down, so bytes 10 00 00 00 give 16.
std::uint32_t Little32(const char* bytes) {
  std::uint32_t value = 0;
  for (int index = 3; index >= 0; --index)
    value = (value << 8) | static_cast<unsigned char>(bytes[index]);
  return value;
}

std::uint16_t Little16(const char* bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                    (static_cast<unsigned char>(bytes[1]) << 8));
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Offsets follow the usual layout of the format chunk's first 16 bytes; any extension bytes beyond
// them are left unread.
WaveInfo FormatChunk(const std::array<char, 16>& chunk) {
  WaveInfo info;
  info.format = Little16(&chunk[0]);
  info.channels = Little16(&chunk[2]);
  info.sampleRate = Little32(&chunk[4]);
  info.byteRate = Little32(&chunk[8]);
  info.blockAlign = Little16(&chunk[12]);
  info.bitsPerSample = Little16(&chunk[14]);
  return info;
}

}  // namespace

std::optional<WaveInfo> ReadWaveInfo(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  // Opened at the end so that tellg gives the file's length, against which the data chunk's
  // claimed size is checked.
  const auto fileSize = static_cast<std::uint64_t>(file.tellg());
  file.seekg(0);
  std::array<char, 12> riff{};
  if (!file.read(riff.data(), riff.size()) || std::string(riff.data(), 4) != "RIFF" ||
      std::string(&riff[8], 4) != "WAVE") {
    return std::nullopt;
  }
  std::optional<WaveInfo> info;
  std::array<char, 8> header{};
  // Chunks are word-aligned: an odd-sized chunk is followed by a pad byte.
  while (file.read(header.data(), header.size())) {
    const std::string id(header.data(), 4);
    const std::uint32_t size = Little32(&header[4]);
    const auto start = static_cast<std::uint64_t>(file.tellg());
    if (id == "fmt " && size >= 16) {
      std::array<char, 16> chunk{};
      if (!file.read(chunk.data(), chunk.size())) return std::nullopt;
      info = FormatChunk(chunk);
    } else if (id == "data") {
      // A data chunk met before any format chunk, or one running past the file's end, ends the
      // search with nothing.
      if (!info || start + size > fileSize) return std::nullopt;
      info->dataBytes = size;
      return info;
    }
    file.seekg(static_cast<std::streamoff>(start + size + (size & 1)));
  }
  return std::nullopt;
}

std::string MonoWaveFile(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // 36 counts "WAVE", the 24-byte format chunk and the data chunk's 8-byte header; 22050 samples
  // give 44100 data bytes and 44136 here.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, sampleRate);
  Put32(out, sampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  // The cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (const std::int16_t sample : samples) Put16(out, static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace tarimetar
