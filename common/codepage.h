#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversion between the program's UTF-8 and Windows-1250, the single-byte
// code page of the stored formats (connection log names, tariff file).
namespace tarimetar {

bool IsPlainAscii(std::string_view bytes);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Characters without a Windows-1250 code become '?'.
std::string Utf8ToCp1250(std::string_view utf8);
// Windows-1250 bytes that have no character (0x81, 0x83, ...) become U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);
// Longest prefix of utf8 whose Windows-1250 form fits in maxBytes bytes,
// cut at a character boundary.
std::string TruncateUtf8ToCp1250Bytes(std::string_view utf8, std::size_t maxBytes);

}  // namespace tarimetar
