/*
 * Bounds connection names: CopyName fills a fixed, zero-padded buffer, and ConnectionNameOf trims
 * stored bytes to the name limit.
 */
#include "domain/viewer/connection.h"

#include <algorithm>
#include <cstring>

namespace tarimetar {

void CopyName(char* buffer, std::size_t size, std::string_view text) {
  if (size == 0) return;
  // Without a NUL, find returns npos and the size limits decide, so a 32-byte buffer keeps at most
  // 31 bytes.
  const std::size_t length = std::min({text.find('\0'), text.size(), size - 1});
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, size - length);
}

std::string_view ConnectionNameOf(std::string_view stored) {
  const std::string_view name = stored.substr(0, kConnectionNameBytes);
  return name.substr(0, name.find('\0'));
}

}  // namespace tarimetar
