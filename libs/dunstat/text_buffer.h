#pragma once

#include <cstddef>
#include <string_view>

namespace tarimetar::dunstat {

// Copies text NUL-terminated into buffer, cut at a UTF-8 character boundary
// so that it fits; never writes past size bytes. Returns buffer.
const char* CopyText(char* buffer, std::size_t size, std::string_view text);

}  // namespace tarimetar::dunstat
