#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/codepage.h"

// Decoding of the text files users bring from elsewhere: the tariff file and
// registry exports may come in Windows-1250, UTF-8 or UTF-16.
namespace tarimetar {

// Text of unknown single-byte origin as UTF-8: bytes that are valid UTF-8
// and not plain ASCII are taken as UTF-8 (a leading byte-order mark is
// dropped), anything else as Windows-1250.
std::string DecodeUtf8OrCp1250(std::string_view bytes);

// UTF-16 little-endian bytes (no byte-order mark) as UTF-8. Unpaired
// surrogates become U+FFFD; an odd last byte is dropped.
std::string DecodeUtf16Le(std::string_view bytes);

// Splits text at CR LF, LF or a lone CR. A line end after the last line does
// not start another, empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tarimetar
