#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// Small POSIX file helpers shared by the connection log's reader, writer and
// journal. Advisory locks are flock() locks: shared while reading, exclusive
// while appending.
namespace tarimetar {

// dir + "/" + name; an empty dir means the current directory.
std::string JoinDataPath(std::string_view dir, std::string_view name);

// flock() with LOCK_NB, retried every few milliseconds until the time is up.
// Answers whether the lock was had.
bool LockWithRetry(int fd, int operation, std::chrono::milliseconds patience);

// Reads a whole file under a shared lock (waiting at most `lockPatience`,
// then reading anyway). False when the file cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& contents,
                   std::chrono::milliseconds lockPatience);

// pwrite() until every byte is written; false on an error.
bool WriteAllAt(int fd, const void* data, std::size_t size, off_t offset);

// Flushes a directory so a created, renamed or removed entry survives a
// power loss. Failures are ignored.
void SyncDirectory(const std::string& dir);

// True when the file exists and cannot be written: no write permission bit
// at all (the read-only attribute), or no write access for this user.
bool IsReadOnlyFile(const std::string& path);

}  // namespace tarimetar
