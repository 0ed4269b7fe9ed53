#pragma once

#include <string>
#include <sys/types.h>

// The directory of the counter's single-instance lock and socket. Anyone
// who can create entries in it can keep the counter from starting or
// answer in its place, so it must be the user's own: owned by the user, a
// real directory (not a link), mode 0700.
namespace tarimetar {

struct RuntimeDirectoryInputs {
  std::string xdgRuntimeDir;  // $XDG_RUNTIME_DIR
  std::string tempDir;        // $TMPDIR, else /tmp
  std::string cacheHome;      // $XDG_CACHE_HOME, else ~/.cache
  uid_t uid = 0;              // the effective user
};

RuntimeDirectoryInputs CurrentRuntimeDirectoryInputs();

struct RuntimeDirectory {
  std::string path;     // empty when no private directory could be had
  std::string problem;  // why a candidate was passed over, for the user
};

// The first private directory of: $XDG_RUNTIME_DIR; <temp>/tarimetar-<uid>
// and <cache home>/tarimetar/runtime, each created with mode 0700 when
// missing. A candidate that exists but is not private is passed over, never
// repaired: someone else may already have put something into it.
RuntimeDirectory PrivateRuntimeDirectory(const RuntimeDirectoryInputs& inputs);

// Empty when path is a real directory owned by uid with mode 0700;
// otherwise what is wrong with it.
std::string PrivateDirectoryProblem(const std::string& path, uid_t uid);

}  // namespace tarimetar
