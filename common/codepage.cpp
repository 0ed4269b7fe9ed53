/*
 * Converts text between UTF-8 and Windows-1250 through iconv, checks that UTF-8 is well formed and
 * cuts UTF-8 to a Windows-1250 byte budget. Each conversion opens its own Converter. Its Convert
 * loop feeds iconv through a fixed 256-byte buffer. When a character cannot be converted or is
 * incomplete, it skips that character, writes a replacement and resets the conversion state.
 * IsValidUtf8 walks the text with Utf8SequenceAt, which checks the lead byte and the allowed range
 * of the second byte. TruncateUtf8ToCp1250Bytes judges sequence lengths from lead bytes alone.
 */
#include "common/codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace tarimetar {
namespace {

// One iconv conversion, replacing what cannot be converted and resuming.
class Converter {
 public:
  // iconv_open signals failure with (iconv_t)-1; throwing here means every constructed Converter
  // holds an open handle for the destructor to close.
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(handle_); }
  // Copying is deleted so that only one object ever closes a given handle.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view input, std::string_view replacement, bool utf8Input) {
    std::string out;
    // The reserve is only a size guess; the string still grows if a conversion needs more.
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      // A result other than -1 means iconv consumed all remaining input, so the loop ends.
      if (rc != static_cast<std::size_t>(-1)) break;
      // E2BIG only means the buffer filled up; its contents were already appended, so the next
      // pass continues with an empty buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one input character and write the replacement.
      const std::size_t skip = utf8Input ? Utf8SequenceLength(in, inLeft) : 1;
      in += skip;
      inLeft -= skip;
      // For UTF-8 input the whole bad sequence is skipped and replaced by one "?", not one per
      // byte; Windows-1250 input skips a single byte.
      out.append(replacement);
      // Resets iconv's shift state so the next call starts fresh after the skipped character.
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  // Takes the length from the lead byte, then stops at the first byte that is not a continuation
  // byte or at the end of input. The result is always at least 1, so Convert always advances.
  // Example: E2 82 41 gives 2.
  static std::size_t Utf8SequenceLength(const char* p, std::size_t left) {
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t n = 1;
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    std::size_t i = 1;
    while (i < n && i < left && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) ++i;
    return i;
  }

  iconv_t handle_;
};


unsigned Byte(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool IsContinuation(std::string_view bytes, std::size_t i) {
  return i < bytes.size() && (Byte(bytes, i) & 0xC0U) == 0x80U;
}

// Length of the well-formed sequence at i, 0 when it is not one.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i) {
  // Leads C0, C1 and F5 to FF, and stray continuation bytes, fall to the final else and are
  // rejected. Example: E0 80 80 fails because after E0 the second byte must be at least A0.
  const unsigned lead = Byte(bytes, i);
  if (lead < 0x80U) return 1;
  std::size_t length = 0;
  unsigned low = 0x80U, high = 0xBFU;  // allowed range of the second byte
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    if (lead == 0xE0U) low = 0xA0U;   // overlong
    if (lead == 0xEDU) high = 0x9FU;  // surrogates
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    if (lead == 0xF0U) low = 0x90U;   // overlong
    if (lead == 0xF4U) high = 0x8FU;  // above U+10FFFF
  } else {
    return 0;
  }
  // Checking i + 1 against the size also rejects a sequence cut off at the end of the text.
  if (i + 1 >= bytes.size() || Byte(bytes, i + 1) < low || Byte(bytes, i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(bytes, i + k)) return 0;
  }
  return length;
}

}  // namespace

bool IsPlainAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80U) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  // An empty text is valid UTF-8.
  while (i < bytes.size()) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  Converter converter("CP1250", "UTF-8");
  return converter.Convert(utf8, "?", true);
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
  Converter converter("UTF-8", "CP1250");
  // The replacement is U+FFFD written as its three UTF-8 bytes.
  return converter.Convert(cp1250, "\xEF\xBF\xBD", false);
}

std::string TruncateUtf8ToCp1250Bytes(std::string_view utf8, std::size_t maxBytes) {
  // Windows-1250 is single-byte: one character, one byte.
  std::size_t chars = 0;
  std::size_t i = 0;
  // Each sequence counts as one output byte, and so does any byte read as a lead. A maxBytes of 0
  // gives an empty string. Example: "čab" with maxBytes 2 keeps "ča", which is three UTF-8 bytes.
  while (i < utf8.size() && chars < maxBytes) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t n = 1;
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    // The min keeps i inside the text when the last sequence is shorter than its lead byte claims.
    i = std::min(utf8.size(), i + n);
    ++chars;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace tarimetar
