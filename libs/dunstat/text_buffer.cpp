/*
 * Copies a string into a caller's fixed char buffer, NUL-terminated and shortened when needed.
 */
#include "libs/dunstat/text_buffer.h"

#include <cstring>

namespace tarimetar::dunstat {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

}  // namespace

const char* CopyText(char* buffer, std::size_t size, std::string_view text) {
  if (size == 0) return buffer;
  std::size_t length = text.size();
  // Cut to size - 1 bytes, then back off while text[length] continues a UTF-8 sequence.
  if (length >= size) {
    length = size - 1;
    while (length > 0 && IsContinuationByte(text[length])) --length;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return buffer;
}

}  // namespace tarimetar::dunstat
