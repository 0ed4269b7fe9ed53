/*
 * Turns the bytes of imported text files into UTF-8 and then into lines. DecodeUtf8OrCp1250
 * chooses the encoding from the bytes themselves, DecodeUtf16Le converts through iconv in
 * fixed-size chunks, and SplitLines works on text that is already decoded, so decoding has to come
 * first.
 */
#include "storage/text_decoding.h"

#include <iconv.h>

#include <cerrno>

#include "common/codepage.h"

namespace tarimetar {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string DecodeUtf8OrCp1250(std::string_view bytes) {
  // Plain ASCII reads the same in both encodings, so it takes the Windows-1250 path; only
  // non-ASCII bytes that validate as UTF-8 are kept unchanged.
  if (!IsPlainAscii(bytes) && IsValidUtf8(bytes)) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    return std::string(bytes);
  }
  return Cp1250ToUtf8(bytes);
}

std::string DecodeUtf16Le(std::string_view bytes) {
  const iconv_t handle = iconv_open("UTF-8", "UTF-16LE");
  if (handle == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  // An odd trailing byte cannot form a code unit, so it is left out of the input count: 7 bytes
  // give 6.
  std::size_t inLeft = bytes.size() - bytes.size() % 2;
  char buffer[512];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // iconv returns something other than -1 once all input is converted; -1 with E2BIG only means
    // the 512-byte buffer filled, so the loop appends it and calls again.
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An unpaired surrogate: replace that code unit and go on.
    in += 2;
    inLeft = inLeft >= 2 ? inLeft - 2 : 0;
    out.append(kReplacement);
    // Resets iconv's shift state so conversion restarts cleanly after the skipped unit.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(handle);
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // A CR directly followed by LF is one line end, so "a\r\nb\n" gives "a" and "b"; a CR at the
    // very end advances by one.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace tarimetar
