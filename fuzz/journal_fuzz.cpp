// libFuzzer target for the journal reader: any bytes decode without a crash;
// what decodes is a sound connection, and encoding it again gives a journal
// that decodes to the same connection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/connection_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto entry = tarimetar::DecodeJournal(bytes);
  if (!entry) return 0;
  if (!tarimetar::EntryFault(*entry).empty()) std::abort();
  const auto again = tarimetar::DecodeJournal(tarimetar::EncodeJournal(*entry));
  if (!again || tarimetar::EncodeJournal(*again) != tarimetar::EncodeJournal(*entry)) std::abort();
  return 0;
}
