#pragma once

#include <cstddef>
#include <string>

#include "storage/result.h"

// Appending one fixed-size record to the connection log or the transfer
// file, as the counter does when a connection ends.
namespace tarimetar {

enum class Appended {
  Written,
  AlreadyLogged,  // the last whole record has the same start (journal replay)
};

// Writes one record just past the last whole record of the file (a torn
// trailing record is overwritten), creating the file when missing, under an
// exclusive advisory lock that is waited for only briefly, and flushes it to
// the disk before returning. With skipIfLastHasSameStart, a file whose last
// whole record starts with the same 8 bytes is left alone. A read-only file
// is StorageErrorCode::ReadOnly.
Result<Appended> AppendRecord(const std::string& path, const unsigned char* record, std::size_t recordSize,
                              bool skipIfLastHasSameStart = false);

// Whether the file is as the caller wants it: the record appended or already
// there, or a read-only file skipped on purpose.
bool AppendedOrReadOnly(const Result<Appended>& result);

}  // namespace tarimetar
