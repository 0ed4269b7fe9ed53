#pragma once

#include <cstring>

namespace tarimetar {

// Takes "--small" (the short runs CTest makes) out of the command line, so
// that Google Benchmark sees only its own flags; true when it was there.
inline bool TakeSmallFlag(int& argc, char** argv) {
  bool small = false;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--small") == 0) {
      small = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return small;
}

}  // namespace tarimetar
