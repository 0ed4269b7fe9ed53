#include "domain/viewer/connection.h"

#include <algorithm>
#include <cstring>

namespace tarimetar {

void CopyName(char* buffer, std::size_t size, std::string_view text) {
  if (size == 0) return;
  const std::size_t length = std::min({text.find('\0'), text.size(), size - 1});
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, size - length);
}

void ConnectionRecord::SetName(std::string_view name) {
  CopyName(Name, sizeof Name, name.substr(0, kConnectionNameBytes));
}

}  // namespace tarimetar
