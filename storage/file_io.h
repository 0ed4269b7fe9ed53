#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <sys/types.h>

#include "storage/result.h"

// The POSIX file helpers under every stored format. Advisory locks are
// flock() locks: shared while reading, exclusive while writing.
namespace tarimetar {

// dir + "/" + name; an empty dir means the current directory.
std::string JoinDataPath(std::string_view dir, std::string_view name);

// flock() with LOCK_NB, retried every few milliseconds until the time is up.
// Answers whether the lock was had.
bool LockWithRetry(int fd, int operation, std::chrono::milliseconds patience);

// Larger files are not read unless the caller allows it: the settings files
// are a few kilobytes, and a path to a device or a huge file must not
// exhaust memory.
inline constexpr std::size_t kMaxReadBytes = 64U << 20U;

struct ReadOptions {
  std::size_t maxBytes = kMaxReadBytes;
  // Hold a shared lock while reading, waiting at most this long for a
  // writer's; nothing: no lock.
  std::optional<std::chrono::milliseconds> sharedLock;
  // A lock not had in time fails the read (StorageErrorCode::Locked) instead
  // of reading anyway.
  bool failWhenLocked = false;
};

// The one whole-file reader: the file's bytes, or why they could not be read.
Result<std::string> ReadFileBytes(const std::string& path, const ReadOptions& options = {});

// Reads a regular file block by block, holding the options' lock: `visit`
// gets every block, each but the last exactly blockBytes long (the last may
// be empty). Memory stays at one block whatever the file's size. A path that
// is not a regular file (a directory, a FIFO, a device) fails with
// StorageErrorCode::NotRegular without waiting for a writer; maxBytes does
// not apply. Answers the number of bytes read.
Result<std::uint64_t> ReadFileBlocks(const std::string& path, const ReadOptions& options,
                                     std::size_t blockBytes,
                                     const std::function<void(std::string_view block)>& visit);

// The size of a regular file, for sizing what is read from it; fails for
// anything else.
Result<std::uint64_t> RegularFileSize(const std::string& path);

// pwrite() until every byte is written; false on an error.
bool WriteAllAt(int fd, const void* data, std::size_t size, off_t offset);

// Flushes a directory so a created, renamed or removed entry survives a
// power loss. Failures are ignored.
void SyncDirectory(const std::string& dir);

// Renames from to to, never replacing what exists under to; file systems
// without RENAME_NOREPLACE get a plain rename. Files and directories alike.
Status MoveNoReplace(const std::string& from, const std::string& to);

// True when this user may read the file.
bool IsReadableFile(const std::string& path);

// True when the file exists and cannot be written: no write permission bit
// at all (the read-only attribute), or no write access for this user.
bool IsReadOnlyFile(const std::string& path);

}  // namespace tarimetar
