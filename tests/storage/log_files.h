/*
 * Test helpers for the connection log storage. TempDir makes a unique directory under /tmp with
 * mkdtemp and deletes it with rm -rf when destroyed. Small free functions read, overwrite, append,
 * probe and chmod files by path. Encoded turns a log or transfer record into the exact bytes the
 * storage encoders produce, so tests can compare or plant file contents. MakeLogRecord fills a
 * record field by field.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/connection_log.h"

// Real files in a fresh temporary directory, removed with everything in it.
namespace tarimetar::testing {

class TempDir {
 public:
  // mkdtemp rewrites the six X characters in place, so the pattern must be a writable array, not a
  // literal. A failure is recorded as a test failure, not thrown.
  TempDir() {
    char pattern[] = "/tmp/tarimetar-log-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
    path_ += '/';
  }
  ~TempDir() {
    // The path is single-quoted for the shell. A non-zero exit status is reported as a test
    // failure instead of being ignored.
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path_;
  }
  // Copying is deleted so exactly one object owns, and removes, the directory.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a trailing '/'.
  const std::string& Path() const { return path_; }
  // Path already ends in '/', so a bare file name is simply appended.
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, because
// the stream iterator ends at once.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

inline void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

// Views the fixed-size encoder output as a std::string of exactly N bytes, embedded zero bytes
// included.
template <std::size_t N>
std::string AsString(const std::array<unsigned char, N>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), N};
}

inline std::string Encoded(const LogRecord& record) { return AsString(EncodeLogRecord(record)); }
inline std::string Encoded(const TransferRecord& record) {
  return AsString(EncodeTransferRecord(record));
}

inline LogRecord MakeLogRecord(DateTime start, DateTime end, double cost, int impulses,
                               const std::string& nameUtf8) {
  LogRecord record;
  record.start = start;
  record.end = end;
  record.cost = cost;
  record.impulses = impulses;
  record.SetNameUtf8(nameUtf8);
  return record;
}

}  // namespace tarimetar::testing
