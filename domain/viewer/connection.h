#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "common/datetime.h"

// The statistics viewer's in-memory records of the connection log and the
// transfer file. Names are the log's Windows-1250 bytes, NUL-terminated, kept
// once in the container's name list; a record holds its name's position.
namespace tarimetar {

inline constexpr std::size_t kConnectionNameBytes = 20;
inline constexpr std::uint32_t kNoNameId = std::numeric_limits<std::uint32_t>::max();

// One logged connection: 48 bytes, less than its 52 in the log.
struct ConnectionRecord {
  DateTime Start = 0;
  DateTime End = 0;
  double Cost = 0;
  std::int32_t Impulses = 0;
  std::uint32_t Received = 0;  // 0 when the transfer file has no record
  std::uint32_t Sent = 0;
  std::uint32_t Speed = 0;  // bits per second, 0 = none
  // Position of the name in the name list the record is counted with (the
  // loading container's); always valid for loaded records.
  std::uint32_t NameId = 0;
};

// One entry of the container's name list.
struct ConnectionName {
  char Name[32] = {};

  std::string_view NameView() const { return Name; }
};

// A name as the container keeps it: at most 20 bytes, up to the first NUL.
std::string_view ConnectionNameOf(std::string_view stored);

// Copies text into a NUL-terminated buffer of `size` bytes, cut at the first
// NUL and at size - 1 bytes; the rest of the buffer is zeroed.
void CopyName(char* buffer, std::size_t size, std::string_view text);

}  // namespace tarimetar
