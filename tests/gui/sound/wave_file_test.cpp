/*
 * Checks the sound files the program ships and the code that reads and makes wave data. The
 * shipped files, found through TARIMETAR_SOUND_DIR, must be short, distinct mono 16-bit PCM files
 * at 22050 Hz with nothing between the 44-byte header and the samples. The synthesized notes of
 * each event sound must be loud enough and must start and end near silence. ReadWaveInfo must
 * accept a well-formed file, also one with an extra chunk, and refuse files that are cut short,
 * mislabelled, missing or a directory; the fixture writes each case into a private directory made
 * in SetUp and removed in TearDown.
 */
#include "gui/sound/wave_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "gui/sound/tones.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

std::string SoundDirectory() {
  const char* directory = std::getenv("TARIMETAR_SOUND_DIR");
  // When the variable is unset, each file name is looked up on its own, relative to the working
  // directory.
  return directory ? directory : "";
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  // The whole file is read in binary mode, so two files go into the set as one entry only when
  // they are byte for byte the same.
  contents << file.rdbuf();
  return contents.str();
}

TEST(EventSoundsTest, AreShortDistinctPcmWaveFiles) {
  std::set<std::string> contents;
  for (const char* name :
       {"Alo.wav", "Kraj.wav", "Impuls.wav", "DioImpulsa.wav", "KrajImpulsa.wav", "Alarm.wav"}) {
    const fs::path path = fs::path(SoundDirectory()) / name;
    const auto info = ReadWaveInfo(path);
    ASSERT_TRUE(info) << path;
    EXPECT_EQ(info->format, 1) << name;
    EXPECT_EQ(info->channels, 1) << name;
    EXPECT_EQ(info->sampleRate, 22050u) << name;
    // The byte rate is the sample rate times the block alignment: 22050 × 2 = 44100.
    EXPECT_EQ(info->byteRate, 44100u) << name;
    EXPECT_EQ(info->blockAlign, 2) << name;
    EXPECT_EQ(info->bitsPerSample, 16) << name;
    // A file of 44 header bytes plus the data holds only the RIFF header (12), the fmt chunk (24)
    // and the data chunk header (8), so no other chunk comes between them.
    EXPECT_EQ(info->dataBytes + 44, fs::file_size(path)) << name;
    // At 44100 bytes a second, 22050 data bytes would play for 0.5 s, which is inside the accepted
    // range.
    const double seconds = info->dataBytes / 44100.0;
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 1.5) << name;
    contents.insert(Contents(path));
  }
  // The set holds six entries only if no two of the six files have the same contents.
  EXPECT_EQ(contents.size(), 6u);
}

TEST(SynthesizeTest, StaysWithinRangeAndStartsAndEndsQuietly) {
  for (const EventSound& sound : EventSounds()) {
    const auto samples = Synthesize(sound.notes);
    ASSERT_FALSE(samples.empty()) << sound.fileName;
    int peak = 0;
    // Each sample is widened to int before std::abs, so -32768 becomes 32768 without overflowing.
    for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
    EXPECT_GT(peak, 8000) << sound.fileName;  // audible
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(int{samples.front()}), 200) << sound.fileName;
    EXPECT_LT(std::abs(int{samples.back()}), 200) << sound.fileName;
  }
}

class ReadWaveInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tm-wave-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer; a null
    // result means no directory was made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path directory_;
};

TEST_F(ReadWaveInfoTest, ReadsGoodFilesAndRefusesBrokenOnes) {
  // Four 16-bit samples give 8 data bytes, the size every accepted case must report; the first 36
  // bytes are the RIFF header and the fmt chunk, so the data chunk starts at offset 36.
  const std::string good = MonoWaveFile({0, 1000, -1000, 0}, 8000);
  // A LIST chunk of odd size (with its pad byte) before the data chunk.
  std::string withList = good.substr(0, 36) + "LIST" + std::string("\x03\0\0\0", 4) + "abc" +
                         std::string(1, '\0') + good.substr(36);
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Each case is made by cutting the good file at chunk boundaries: "header only" stops 20 bytes
  // in, inside the fmt chunk, and "no format chunk" joins the RIFF header straight to the data
  // chunk.
  const Case cases[] = {
      {"good", good, true},
      {"extra chunk", withList, true},
      {"empty", "", false},
      {"not RIFF", "RIFX" + good.substr(4), false},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), false},
      {"data cut short", good.substr(0, good.size() - 2), false},
      {"no format chunk", good.substr(0, 12) + good.substr(36), false},
      {"header only", good.substr(0, 20), false},
  };
  for (const Case& c : cases) {
    // Every case writes the same file name, and the ofstream truncates it, so no bytes are left
    // over from the case before.
    const auto info = ReadWaveInfo(Write("sound.wav", c.bytes));
    EXPECT_EQ(info.has_value(), c.valid) << c.name;
    if (info) {
      // The file with the LIST chunk must still report 8 bytes, so the reader has to skip that
      // chunk together with its pad byte.
      EXPECT_EQ(info->dataBytes, 8u) << c.name;
    }
  }
  EXPECT_FALSE(ReadWaveInfo((directory_ / "missing.wav").string()));
  // A directory path must be refused just as a missing file is.
  EXPECT_FALSE(ReadWaveInfo(directory_.string()));
}

}  // namespace
}  // namespace tarimetar
