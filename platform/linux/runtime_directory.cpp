/*
 * Chooses a private runtime directory: XDG_RUNTIME_DIR when it is a directory owned by the user
 * with mode 0700, otherwise the first usable fallback under TMPDIR or the cache home. Fallbacks
 * are created when missing. Each rejected candidate adds its reason to problem, joined with "; ".
 * An empty path means no candidate could be used.
 */
#include "platform/linux/runtime_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/directories.h"

namespace tarimetar {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string OctalMode(mode_t mode) {
  char text[8];
  // Keeps only the permission bits, including setuid, setgid and sticky: mode 040755 gives "0755".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Creates the directory when missing (its parents too), then checks it.
std::string MadePrivateDirectoryProblem(const std::string& path, uid_t uid) {
  const auto slash = path.find_last_of('/');
  // The result of MakeDirectories is not checked; a failure shows up in mkdir or in the check that
  // follows.
  if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
  // An existing directory is not recreated but is still checked, so one owned by another user or
  // with a wider mode is rejected.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return "cannot create " + path + ": " + std::strerror(errno);
  }
  return PrivateDirectoryProblem(path, uid);
}

}  // namespace

RuntimeDirectoryInputs CurrentRuntimeDirectoryInputs() {
  RuntimeDirectoryInputs inputs;
  inputs.xdgRuntimeDir = Environment("XDG_RUNTIME_DIR");
  inputs.tempDir = Environment("TMPDIR");
  // An empty or relative TMPDIR is replaced by /tmp.
  if (inputs.tempDir.empty() || inputs.tempDir.front() != '/') inputs.tempDir = "/tmp";
  inputs.cacheHome = Environment("XDG_CACHE_HOME");
  if (inputs.cacheHome.empty() || inputs.cacheHome.front() != '/') {
    const DirectoryInputs directories = CurrentDirectoryInputs();
    inputs.cacheHome = directories.home + "/.cache";
  }
  inputs.uid = ::geteuid();
  return inputs;
}

std::string PrivateDirectoryProblem(const std::string& path, uid_t uid) {
  struct stat info {};
  // lstat is used so a symbolic link is refused instead of followed.
  if (::lstat(path.c_str(), &info) != 0) return "cannot use " + path + ": " + std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return path + " is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return path + " is not a directory";
  if (info.st_uid != uid) return path + " belongs to user " + std::to_string(info.st_uid);
  // Only exactly 0700 passes; 0750 and 1700 are both refused.
  if ((info.st_mode & 07777) != 0700) return path + " has mode " + OctalMode(info.st_mode) + ", not 0700";
  return {};
}

RuntimeDirectory PrivateRuntimeDirectory(const RuntimeDirectoryInputs& inputs) {
  RuntimeDirectory result;
  const auto note = [&result](const std::string& problem) {
    if (!result.problem.empty()) result.problem += "; ";
    result.problem += problem;
  };
  if (inputs.xdgRuntimeDir.empty() || inputs.xdgRuntimeDir.front() != '/') {
    note("XDG_RUNTIME_DIR is not set");
  } else if (std::string problem = PrivateDirectoryProblem(inputs.xdgRuntimeDir, inputs.uid); !problem.empty()) {
    note(problem);
  } else {
    result.path = WithoutTrailingSlash(inputs.xdgRuntimeDir);
    return result;
  }
  const std::string fallbacks[] = {
      WithoutTrailingSlash(inputs.tempDir) + "/tarimetar-" + std::to_string(inputs.uid),
      WithoutTrailingSlash(inputs.cacheHome) + "/tarimetar/runtime",
  };
  for (const std::string& candidate : fallbacks) {
    if (std::string problem = MadePrivateDirectoryProblem(candidate, inputs.uid); !problem.empty()) {
      note(problem);
      continue;
    }
    result.path = candidate;
    return result;
  }
  // Both fallbacks failed: the path stays empty and problem lists every reason.
  return result;
}

}  // namespace tarimetar
