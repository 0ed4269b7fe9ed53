#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The root directory the pppd adapter reads the system under: "/" normally,
// or a fake system given by the environment variable TARIMETAR_SYSROOT.
namespace tarimetar {

class PppdRoot {
 public:
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // An empty root or "/" is the real system.
  explicit PppdRoot(std::string root = {});
  static PppdRoot FromEnvironment();

  // True for a fake system: nothing outside it is touched or signalled.
  bool IsFake() const { return !root_.empty(); }
  // Where a system path lies; a relative path is taken from "/", as pppd
  // runs its scripts there.
  std::filesystem::path Path(std::string_view systemPath) const;
  // The same as plain text, without building a path object.
  std::string PathText(std::string_view systemPath) const;
  // The file's bytes, at most kMaxFileBytes; nullopt when it is not a
  // readable regular file.
  std::optional<std::string> ReadFile(std::string_view systemPath) const;
  bool Exists(std::string_view systemPath) const;
  bool IsDirectory(std::string_view systemPath) const;

 private:
  std::string root_;  // without a trailing '/'; empty for the real root
};

}  // namespace tarimetar
