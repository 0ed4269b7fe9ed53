#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The outcome of every storage operation: a value (or plain success), or an
// error with a code to act on and a message for the user to read.
namespace tarimetar {

enum class StorageErrorCode {
  NotFound,  // the file does not exist
  ReadOnly,  // the file or its directory cannot be written
  TooLarge,  // larger than the reader accepts, or than memory holds
  Locked,    // a writer held its lock for longer than the reader waits
  Invalid,   // read, but not in the expected format
  NotRegular,  // a directory, a FIFO, a device: not a file to read records from
  Io,        // any other failure of the system
};

struct StorageError {
  StorageErrorCode code = StorageErrorCode::Io;
  std::string message;
};

// "what path: reason of errno", with the code errno stands for.
StorageError ErrnoError(std::string_view what, const std::string& path, int error);

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  Result(StorageError error) : error_(std::move(error)) {}  // NOLINT: so does an error

  bool ok() const { return value_.has_value(); }
  bool has_value() const { return ok(); }
  explicit operator bool() const { return ok(); }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T value_or(T fallback) const { return ok() ? *value_ : std::move(fallback); }

  const StorageError& error() const {
    assert(!ok());
    return error_;
  }

  friend bool operator==(const Result& result, const T& value) { return result.ok() && *result == value; }

 private:
  std::optional<T> value_;
  StorageError error_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(StorageError error) : failed_(true), error_(std::move(error)) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const StorageError& error() const {
    assert(!ok());
    return error_;
  }

 private:
  bool failed_ = false;
  StorageError error_;
};

using Status = Result<void>;

}  // namespace tarimetar
