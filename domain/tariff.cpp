/*
 * Keeps a tariff's hourly tables of impulse lengths and prices as normalised decimal texts with
 * their converted numbers, and fills a tariff with the built-in connection types. Each write into
 * a TariffTable goes through MakeCell, so a cell's cached number is the conversion of the text it
 * stores. Reads go through Count and Cell, which return 0 or nullptr instead of indexing out of
 * range. LoadDefaultTariff fills every hour slot in preset order, so entry i of each slot belongs
 * to ConnectionTypes[i], and then mirrors the live tables into the edit copies.
 */
#include "domain/tariff.h"

#include "common/decimal.h"

namespace tarimetar {
namespace {

// Hour slots run from 0 to kHourSlots - 1; each TariffTable method that takes a slot checks it
// here, directly or through Count.
bool ValidSlot(int slot) { return slot >= 0 && slot < kHourSlots; }

// Converts the normalised text rather than the raw input, so the cached number matches exactly the
// text that is kept and later written back.
TariffCell MakeCell(std::string_view text) {
  TariffCell cell;
  cell.text = NormalizeDecimal(text);
  cell.number = ParseTariffNumber(cell.text);
  return cell;
}

// Each row is a name, the night price and then the day price, in the order of PresetType's fields;
// the row order gives the 1-based type numbering that kDefaultType uses.
constexpr std::array<PresetType, kPresetCount> kPresets{{
    {"Gradska veza", "0.1403", "0.2806"},
    {"Gradska (vikend)", "0.1403", "0.1403"},
    {"Međugradska veza", "0.1403", "0.2806"},
    {"Međugradska (vikend)", "0.1403", "0.1403"},
    {"HiNet", "0.0915", "0.183"},
    {"HiNet (gost)", "0.366", "0.732"},
    {"HiNet PLUS", "0.061", "0.122"},
    {"HiNet PLUS (vikend)", "0.061", "0.061"},
    {"HiNet ISDN", "0.0915", "0.183"},
    {"Iskon Optimal", "0.0915", "0.183"},
    {"Iskon Gold", "0.0305", "0.061"},
    {"HiNet (vikend)", "0.0915", "0.0915"},
    {"Iskon Optimal (vikend)", "0.0915", "0.0915"},
    {"Iskon Gold (vikend)", "0.0305", "0.0305"},
    {"GlobalNet", "0.0305", "0.061"},
    {"GlobalNet (vikend)", "0.0305", "0.0305"},
    {"Net4U", "0.0305", "0.061"},
    {"Net4U (vikend)", "0.0305", "0.0305"},
    {"Iskon Gost", "0.122", "0.244"},
    {"HiNet super+", "0.0305", "0.061"},
    {"HiNet super+ (vik)", "0.0305", "0.0305"},
    {"Carnet", "0.0305", "0.061"},
    {"Carnet (vikend)", "0.0305", "0.0305"},
    {"VIP Go", "0.0915", "0.183"},
    {"VIP Go (vikend)", "0.0915", "0.0915"},
    {"VIP Mini", "0.0915", "0.183"},
    {"VIP Mini (vikend)", "0.0915", "0.0915"},
    {"VIP Midi", "0.0305", "0.061"},
    {"VIP Midi (vikend)", "0.0305", "0.0305"},
    {"Europro Surf", "0.0305", "0.061"},
    {"Europro Surf (vikend)", "0.0305", "0.0305"},
    {"Europro Start", "0.0915", "0.183"},
    {"Europro Start (vikend)", "0.0915", "0.0915"},
    {"Europro Gost", "0.122", "0.244"},
    {"Europro Gost (vikend)", "0.122", "0.122"},
}};

constexpr int kDefaultType = 5;  // "HiNet"

}  // namespace

void TariffTable::Clear() {
  for (auto& slot : slots_) slot.clear();
}

// Entries are appended, not placed, so a new entry's type index is the slot's count before the
// call; slots stay aligned only when every slot gets one entry per type.
void TariffTable::Append(int slot, std::string_view text) {
  if (!ValidSlot(slot)) return;
  slots_[static_cast<std::size_t>(slot)].push_back(MakeCell(text));
}

// Only overwrites: a typeIndex at or past the slot's count is dropped instead of growing the slot.
void TariffTable::Set(int slot, int typeIndex, std::string_view text) {
  if (!ValidSlot(slot) || typeIndex < 0 || typeIndex >= Count(slot)) return;
  slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(typeIndex)] = MakeCell(text);
}

// Rebuilding each cell from its own text runs NormalizeDecimal again, so the texts follow a
// changed local separator and the numbers are reconverted.
void TariffTable::Normalize() {
  for (auto& slot : slots_) {
    for (auto& cell : slot) cell = MakeCell(cell.text);
  }
}

int TariffTable::Count(int slot) const {
  if (!ValidSlot(slot)) return 0;
  return static_cast<int>(slots_[static_cast<std::size_t>(slot)].size());
}

// No separate slot check is needed: Count returns 0 for an invalid slot, so every typeIndex fails
// the range test and nullptr comes back.
const TariffCell* TariffTable::Cell(int slot, int typeIndex) const {
  if (typeIndex < 0 || typeIndex >= Count(slot)) return nullptr;
  return &slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(typeIndex)];
}

// Types are numbered from 1, so type 1 reads ConnectionTypes[0].
std::string Tariff::TypeName(int type) const {
  if (type < 1 || type > static_cast<int>(ConnectionTypes.size())) return {};
  return ConnectionTypes[static_cast<std::size_t>(type - 1)];
}

// Uses an exact comparison; with duplicate names the first match wins, and the 1-based result
// leaves 0 free to mean not found.
int Tariff::FindType(std::string_view name) const {
  for (std::size_t i = 0; i < ConnectionTypes.size(); ++i) {
    if (ConnectionTypes[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Any edits in progress are overwritten; the type names are a single list shared by both sets of
// tables.
void Tariff::CopyLiveToEdit() {
  EditImpulseLengths = ImpulseLengths;
  EditImpulsePrices = ImpulsePrices;
}

const std::array<PresetType, kPresetCount>& PresetTypes() { return kPresets; }

bool IsPresetDayHour(int hour) { return hour >= 7 && hour <= 18; }

// The tables are cleared first because Append only adds; without that, the presets would be
// stacked behind the old entries.
void LoadDefaultTariff(Tariff& tariff) {
  tariff.ConnectionTypes.clear();
  tariff.ImpulseLengths.Clear();
  tariff.ImpulsePrices.Clear();
  tariff.EditImpulseLengths.Clear();
  tariff.EditImpulsePrices.Clear();
  for (const PresetType& preset : kPresets) tariff.ConnectionTypes.emplace_back(preset.name);
  for (int hour = 0; hour < kHourSlots; ++hour) {
    const bool day = IsPresetDayHour(hour);
    for (const PresetType& preset : kPresets) {
      tariff.ImpulseLengths.Append(hour, kPresetImpulseLength);
      // For HiNet this appends the day text 0.183 at hour 7 and the night text 0.0915 at hours 6
      // and 19, each normalised to the local separator.
      tariff.ImpulsePrices.Append(hour, day ? preset.dayPrice : preset.nightPrice);
    }
  }
  // Must come after the fill so that the edit copies start equal to the live tables.
  tariff.CopyLiveToEdit();
  // kDefaultType is 1-based, so 5 selects the fifth preset row.
  tariff.CurrentType = kDefaultType;
  tariff.ImpulseCost = kDefaultImpulseCost;
}

}  // namespace tarimetar
