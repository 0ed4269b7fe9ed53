// Writes a generated connection log (veza.dat, veza.stt) for the viewer:
// write_viewer_log <directory> <first year> <years> <connections per month>.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/consumption_log.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <directory> <first year> <years> <per month>\n", argv[0]);
    return 2;
  }
  std::string directory = argv[1];
  if (directory.back() != '/') directory += '/';
  tarimetar::testing::WriteLog(directory, tarimetar::testing::GenerateLog(
                                              std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])));
  return 0;
}
