#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and replacements for the files the user keeps (tariff
// file, settings store, autostart entry).
namespace tarimetar {

// The outcome of a save: ok, or why it failed (for the user to read).
struct FileResult {
  bool ok = true;
  std::string error;

  static FileResult Success() { return {}; }
  static FileResult Failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

// Larger files are not read: what the program keeps is a few kilobytes, and
// a path to a device or a huge file must not exhaust memory.
inline constexpr std::size_t kMaxReadBytes = 64U << 20U;

// The whole file, or nothing when it cannot be opened or read or is larger
// than maxBytes.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

bool FileExists(const std::string& path);

// Replaces the file's content so that a crash or a full disk leaves either
// the old or the new content, never a mix: the bytes go to a temporary file
// in the same directory, are flushed to disk and renamed over the file. An
// existing file keeps its permissions; a symbolic link keeps pointing at the
// file it names, which is the one replaced.
FileResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Writes a new file that must not exist yet (used to keep copies aside).
FileResult WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace tarimetar
