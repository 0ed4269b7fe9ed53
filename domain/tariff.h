#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/tariff_defaults.h"

// The tariff: connection types with 24 hourly slots of impulse length
// (seconds) and impulse price (kuna), held as decimal texts in the user's
// number format. Texts are kept because slots are compared as texts and
// written back to the tariff file unchanged; the number is cached beside it.
namespace tarimetar {

struct TariffCell {
  std::string text;
  std::optional<double> number;  // empty when the text does not convert
};

// 24 slots, each with one entry per connection type (0-based type index).
class TariffTable {
 public:
  void Clear();
  // Appends an entry to a slot; the text is normalised to the local decimal
  // separator first. A slot outside 0..23 is ignored.
  void Append(int slot, std::string_view text);
  // Replaces an existing entry (normalised like Append); ignored when the
  // slot or entry does not exist.
  void Set(int slot, int typeIndex, std::string_view text);
  // Re-normalises every entry to the current local separator and converts
  // it again.
  void Normalize();

  int Count(int slot) const;
  // Null when the slot or entry does not exist.
  const TariffCell* Cell(int slot, int typeIndex) const;

  const std::array<std::vector<TariffCell>, kHourSlots>& Slots() const { return slots_; }

 private:
  std::array<std::vector<TariffCell>, kHourSlots> slots_;
};

struct Tariff {
  std::vector<std::string> ConnectionTypes;
  TariffTable ImpulseLengths;
  TariffTable ImpulsePrices;
  TariffTable EditImpulseLengths;
  TariffTable EditImpulsePrices;
  int CurrentType = 1;  // 1-based; 0 = none selected
  double ImpulseCost = kDefaultImpulseCost;

  // Name of the 1-based type, empty for 0 or out of range.
  std::string TypeName(int type) const;
  std::string CurrentTypeName() const { return TypeName(CurrentType); }
  // 1-based position of the type with exactly this name, 0 when none has it.
  int FindType(std::string_view name) const;
  // Copies the live tables into the edit copies.
  void CopyLiveToEdit();
};

// The 35 built-in connection types.
struct PresetType {
  const char* name;
  const char* nightPrice;  // hours 0-6 and 19-23
  const char* dayPrice;    // hours 7-18
};
inline constexpr int kPresetCount = 35;
inline constexpr const char* kPresetImpulseLength = "60";
const std::array<PresetType, kPresetCount>& PresetTypes();
// True for the day band, hours 7-18; the rest of the day is the night band.
bool IsPresetDayHour(int hour);

// Clears the names and all four tables, fills them from the presets (price
// texts in the local number format), copies the live tables into the edit
// copies, selects type 5 and resets the single impulse price.
void LoadDefaultTariff(Tariff& tariff);

}  // namespace tarimetar
