// Any bytes as a tariff file: reading must not crash, must keep the tariff's
// invariants, and what is written back must read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/decimal.h"
#include "domain/tariff_file_tables.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Every slot of both live tables has one entry per type; the current type
// is within range.
void CheckInvariants(const tarimetar::Tariff& tariff) {
  const int types = static_cast<int>(tariff.ConnectionTypes.size());
  for (int h = 0; h < tarimetar::kHourSlots; ++h) {
    Require(tariff.ImpulseLengths.Count(h) == types);
    Require(tariff.ImpulsePrices.Count(h) == types);
  }
  Require(tariff.CurrentType <= types);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarimetar;
  SetDecimalSeparatorChar(size > 0 && data[0] % 2 == 0 ? '.' : ',');
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TariffFileContent content = ParseTariffFile(bytes);
  Require(content.types.size() <= size / 49 + 1);  // a block is 50 lines

  Tariff tariff;
  tariff.CurrentType = 1 << 30;
  ApplyTariffTypes(content, tariff);
  if (!content.hasConnections) return 0;
  CheckInvariants(tariff);

  const std::string written =
      FormatTariffFile({FormatImpulseCost(content.impulseCost), tariff.ConnectionTypes, tariff.ImpulseLengths,
                        tariff.ImpulsePrices, content.associations});
  const TariffFileContent again = ParseTariffFile(written);
  Require(again.hasConnections);
  Require(again.types.size() <= tariff.ConnectionTypes.size());
  return 0;
}
