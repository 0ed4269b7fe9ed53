#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "common/datetime.h"

// The statistics viewer's in-memory records of the connection log and the
// transfer file. Names are the log's Windows-1250 bytes, NUL-terminated.
namespace tarimetar {

inline constexpr std::size_t kConnectionNameBytes = 20;
inline constexpr std::uint32_t kNoNameId = std::numeric_limits<std::uint32_t>::max();

// One logged connection.
struct ConnectionRecord {
  DateTime Start = 0;
  DateTime End = 0;
  double Cost = 0;
  std::int32_t Impulses = 0;
  std::uint32_t Received = 0;  // 0 when the transfer file has no record
  std::uint32_t Sent = 0;
  std::uint32_t Speed = 0;  // bits per second, 0 = none
  char Name[kConnectionNameBytes + 1] = {};
  // Position of Name in the loading container's name list, so the statistics
  // find a type's accumulator without comparing texts; kNoNameId for a
  // connection built elsewhere (it is then found by its name).
  std::uint32_t NameId = kNoNameId;

  std::string_view NameView() const { return Name; }
  // Copies at most 20 bytes, up to the first NUL.
  void SetName(std::string_view name);
};

// One entry of the container's name list.
struct ConnectionName {
  char Name[32] = {};

  std::string_view NameView() const { return Name; }
};

// Copies text into a NUL-terminated buffer of `size` bytes, cut at the first
// NUL and at size - 1 bytes; the rest of the buffer is zeroed.
void CopyName(char* buffer, std::size_t size, std::string_view text);

}  // namespace tarimetar
