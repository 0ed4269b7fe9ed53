/*
 * Resolves the program, data and config directories in two steps. CurrentDirectoryInputs gathers
 * the executable path and the environment, and ComputeDirectories turns them into paths without
 * touching the disk, so tests can feed it inputs directly. ResolveDirectories joins the two steps
 * and then creates the data and config directories. Each returned path ends in '/'.
 */
#include "platform/linux/directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace tarimetar {
namespace {

constexpr const char* kAppDirectory = "Tarimetar/";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithSlash(std::string path) {
  // An empty path becomes "/".
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

// XDG base directories must be absolute; anything else is ignored.
std::string XdgOrDefault(const std::string& value, const std::string& home, const char* fallback) {
  // A relative value such as "cfg" is ignored, which gives <home>/.config/ for the config
  // fallback.
  if (!value.empty() && value.front() == '/') return WithSlash(value);
  return WithSlash(home) + fallback;
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  // $HOME is used even when it differs from the passwd entry; "/" is the last resort.
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

std::string RealExecutablePath() {
  char resolved[PATH_MAX];
  if (::realpath("/proc/self/exe", resolved) != nullptr) return resolved;
  // An empty result makes DirectoryOf answer "./", so the program directory then becomes the
  // working directory.
  return {};
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

bool IsInstalledProgramDirectory(const std::string& directory) {
  const std::string path = WithSlash(directory);
  constexpr std::string_view kInstalled = "/lib/tarimetar/";
  // Matches the last 15 characters: /usr/lib/tarimetar qualifies, but /opt/mylib/tarimetar does
  // not, because the '/' before lib is part of the match.
  return path.size() >= kInstalled.size() &&
         path.compare(path.size() - kInstalled.size(), kInstalled.size(), kInstalled) == 0;
}

void MakeDirectories(const std::string& path) {
  // Starting at index 1 skips the root slash. Each prefix is created in turn, and every mkdir
  // error, including an existing directory, is ignored.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
}

DirectoryInputs CurrentDirectoryInputs() {
  DirectoryInputs inputs;
  inputs.executable = RealExecutablePath();
  inputs.programWritable = ::access(DirectoryOf(inputs.executable).c_str(), W_OK) == 0;
  inputs.tarimetarHome = Environment("TARIMETAR_HOME");
  inputs.xdgDataHome = Environment("XDG_DATA_HOME");
  inputs.xdgConfigHome = Environment("XDG_CONFIG_HOME");
  inputs.home = HomeDirectory();
  char cwd[PATH_MAX];
  // If getcwd fails, the working directory stays empty, and a relative $TARIMETAR_HOME then
  // resolves from "/".
  if (::getcwd(cwd, sizeof cwd) != nullptr) inputs.workingDirectory = cwd;
  return inputs;
}

std::string ConfigHome(const DirectoryInputs& inputs) {
  return XdgOrDefault(inputs.xdgConfigHome, inputs.home, ".config/");
}

Directories ComputeDirectories(const DirectoryInputs& inputs) {
  Directories directories;
  directories.program = DirectoryOf(inputs.executable);
  if (!inputs.tarimetarHome.empty()) {
    const bool absolute = inputs.tarimetarHome.front() == '/';
    // For example, TARIMETAR_HOME=data with the working directory /home/u gives /home/u/data/.
    directories.data = WithSlash(absolute ? inputs.tarimetarHome
                                          : WithSlash(inputs.workingDirectory) + inputs.tarimetarHome);
  } else if (inputs.programWritable && !IsInstalledProgramDirectory(directories.program)) {
    directories.data = directories.program;
  } else {
    directories.data = XdgOrDefault(inputs.xdgDataHome, inputs.home, ".local/share/") + kAppDirectory;
  }
  directories.config = ConfigHome(inputs) + kAppDirectory;
  return directories;
}

Directories ResolveDirectories() {
  const Directories directories = ComputeDirectories(CurrentDirectoryInputs());
  MakeDirectories(directories.data);
  MakeDirectories(directories.config);
  return directories;
}

}  // namespace tarimetar
