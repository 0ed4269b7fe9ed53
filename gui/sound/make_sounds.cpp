// Writes the counter's event sounds as wave files into the directory given.
#include <cstdio>
#include <fstream>
#include <string>

#include "gui/sound/tones.h"
#include "gui/sound/wave_file.h"

// Exits with 2 for wrong usage, with 1 at the first file that cannot be written (later sounds are
// skipped), and with 0 after all are written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  for (const tarimetar::EventSound& sound : tarimetar::EventSounds()) {
    // The directory must already exist; each file is truncated if present.
    const std::string path = std::string(argv[1]) + "/" + sound.fileName;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << tarimetar::MonoWaveFile(tarimetar::Synthesize(sound.notes), tarimetar::kToneSampleRate);
    // The stream state checked here also reflects an open that failed.
    if (!file.flush()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
