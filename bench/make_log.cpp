// Writes a synthetic log for the benchmark scripts: make_log DIR COUNT
// [in-order|nearly-sorted] writes DIR/veza.dat and DIR/veza.stt (see
// synthetic_log.h); nearly sorted by default.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/synthetic_log.h"

namespace {

// Closes the file even after a short write, and reports success only when every byte was written
// and fclose succeeded.
bool Write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  // Two or three arguments are accepted, and a third one must name one of the two modes; otherwise
  // usage is printed and the exit code is 2.
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "in-order") != 0 &&
                               std::strcmp(argv[3], "nearly-sorted") != 0)) {
    std::fprintf(stderr, "usage: make_log DIR COUNT [in-order|nearly-sorted]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto count = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
  // No mode argument means nearly sorted.
  const bool nearlySorted = argc < 4 || std::strcmp(argv[3], "nearly-sorted") == 0;
  const auto files = tarimetar::bench::MakeSyntheticLog(count, nearlySorted);
  // If veza.dat fails, veza.stt is not written; the error is printed against the directory and the
  // exit code is 1.
  if (!Write(dir + "/veza.dat", files.log) || !Write(dir + "/veza.stt", files.transfers)) {
    std::perror(dir.c_str());
    return 1;
  }
  return 0;
}
