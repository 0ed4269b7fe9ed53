/*
 * Edits a draft copy of the options and of the tariff columns as texts, leaving the live values
 * untouched until Commit. Show takes the draft from the live view model and tariff, and must come
 * first. columns_ stays parallel to draft_.typeNames: adding or deleting a type changes both.
 * Validate parses the number and tariff texts and rewrites the valid ones normalized. Commit does
 * not validate; it copies the draft back and rebuilds the edit tariff tables.
 */
#include "app/options/options_editor.h"

#include <algorithm>

#include "common/decimal.h"
#include "storage/tariff_file.h"

namespace tarimetar {
namespace {

// The smallest impulse length a Length cell accepts.
constexpr double kShortestImpulse = 0.00001;  // seconds
// A type added while no type is shown gets this length and price in every slot.
constexpr const char* kFirstTypeLength = "60";
constexpr const char* kFirstTypePrice = "0";
constexpr int kMinTransparency = 10;
constexpr int kMaxTransparency = 100;
// A part-impulse period below 1 second is replaced by this value.
constexpr int kPartSecondsFallback = 5;

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A missing cell becomes empty text, which later fails validation because it has no digits.
std::string CellText(const TariffTable& table, int slot, int type) {
  const TariffCell* cell = table.Cell(slot, type);
  return cell == nullptr ? std::string() : cell->text;
}

}  // namespace

// Counts characters, not bytes, and never ends inside a character. For "čaj" with count 2, the two
// bytes of 'č' and then 'a' are taken, giving "ča" of 3 bytes.
std::string Utf8Head(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && IsContinuationByte(text[end])) ++end;
  }
  return std::string(text.substr(0, end));
}

// Digits with at most one separator ('.', ',' or the local one) and nothing
// else: a sign, a space or an exponent would otherwise be read as a separator
// and "-1" or "1e3" stored as 0.1 or 1.3.
bool IsPlainDecimal(std::string_view text) {
  // "1,5" passes. "1.2.3", "." and "" fail.
  int digits = 0;
  int separators = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' || c == ',' || c == DecimalSeparatorChar()) {
      ++separators;
    } else {
      return false;
    }
  }
  return digits > 0 && separators <= 1;
}

bool IsValidTariffText(TariffColumn column, std::string_view text) {
  double value = 0;
  if (!IsPlainDecimal(text) || !AssignDecimal(text, value)) return false;
  // Lengths must be at least the shortest impulse; prices may be 0.
  return column == TariffColumn::Length ? value >= kShortestImpulse : value >= 0;
}

OptionsEditor::OptionsEditor(OptionsViewModel& live, Tariff& tariff, OptionsEditorPorts ports)
    : live_(live), tariff_(tariff), ports_(ports) {}

void OptionsEditor::Show() {
  // numbers_ holds the texts of the number boxes in the order of its fields.
  draft_ = live_.Values();
  numbers_ = {std::to_string(draft_.alarmAmount), std::to_string(draft_.startLength),
              FormatImpulseCost(draft_.impulseCost), std::to_string(draft_.partImpulsePeriod),
              FormatImpulseCost(draft_.monthlyBudget)};
  // One column pair per type name; the live tables hold one entry per type
  // in every slot.
  columns_.assign(draft_.typeNames.size(), {});
  for (int type = 0; type < TypeCount(); ++type) {
    TypeColumns& columns = columns_[static_cast<std::size_t>(type)];
    for (int slot = 0; slot < kHourSlots; ++slot) {
      columns.lengths[static_cast<std::size_t>(slot)] = CellText(tariff_.ImpulseLengths, slot, type);
      columns.prices[static_cast<std::size_t>(slot)] = CellText(tariff_.ImpulsePrices, slot, type);
    }
  }
  // The first type is shown, or none when there are no types; the dialog opens on the Options tab.
  shownType_ = columns_.empty() ? -1 : 0;
  tab_ = OptionsTab::Options;
}

// TAPI and dial-up detection exclude each other: switching one on switches the other off, while
// switching one off changes nothing else.
void OptionsEditor::SetDetectTapi(bool on) {
  draft_.detectTapi = on;
  if (on) draft_.detectDialUp = false;
}

void OptionsEditor::SetDetectDialUp(bool on) {
  draft_.detectDialUp = on;
  if (on) draft_.detectTapi = false;
}

void OptionsEditor::SetTransparency(int percent) {
  // For example, 5 becomes 10 and 150 becomes 100.
  draft_.transparency = std::clamp(percent, kMinTransparency, kMaxTransparency);
}

void OptionsEditor::ShowType(int type) {
  // An index out of range shows no type: Cell then returns empty, SetCell does nothing and
  // CellValid reports true.
  shownType_ = type >= 0 && type < TypeCount() ? type : -1;
}

std::string OptionsEditor::Cell(TariffColumn column, int slot) const {
  if (shownType_ < 0 || slot < 0 || slot >= kHourSlots) return {};
  const TypeColumns& columns = columns_[static_cast<std::size_t>(shownType_)];
  const auto& texts = column == TariffColumn::Length ? columns.lengths : columns.prices;
  return texts[static_cast<std::size_t>(slot)];
}

void OptionsEditor::SetCell(TariffColumn column, int slot, std::string text) {
  if (shownType_ < 0 || slot < 0 || slot >= kHourSlots) return;
  TypeColumns& columns = columns_[static_cast<std::size_t>(shownType_)];
  auto& texts = column == TariffColumn::Length ? columns.lengths : columns.prices;
  texts[static_cast<std::size_t>(slot)] = std::move(text);
}

bool OptionsEditor::CellValid(TariffColumn column, int slot) const {
  return shownType_ < 0 || IsValidTariffText(column, Cell(column, slot));
}

// The new type copies the shown type's columns. Its name is cut to kTypeNameLength characters, and
// it becomes the shown type.
bool OptionsEditor::AddType(std::string_view name) {
  if (name.empty()) return false;
  TypeColumns added;
  if (shownType_ >= 0) {
    added = columns_[static_cast<std::size_t>(shownType_)];
  } else {
    added.lengths.fill(kFirstTypeLength);
    added.prices.fill(kFirstTypePrice);
  }
  draft_.typeNames.push_back(Utf8Head(name, kTypeNameLength));
  columns_.push_back(std::move(added));
  shownType_ = TypeCount() - 1;
  return true;
}

bool OptionsEditor::DeleteShownType() {
  if (shownType_ < 0) return false;
  const std::string question =
      " " + ports_.texts.GetLangText("IDS_OPTIONS_DELETE_CONNECTION",
                                     "Da li ste sigurni da želite obrisati ovu vezu?");
  // Nothing is removed unless the user confirms.
  if (!ports_.messages.Confirm(question)) return false;
  const auto position = static_cast<std::ptrdiff_t>(shownType_);
  draft_.typeNames.erase(draft_.typeNames.begin() + position);
  columns_.erase(columns_.begin() + position);
  // After a deletion the first type is shown, not a neighbour of the deleted one.
  shownType_ = columns_.empty() ? -1 : 0;
  return true;
}

std::string OptionsEditor::ProgramText(int index) const {
  if (index < 0 || index >= kProgramCount) return {};
  return FileNamePart(draft_.programs[static_cast<std::size_t>(index)]);
}

// Typing changes nothing; only clearing the box clears the program. A path is set only through
// ChooseProgram.
void OptionsEditor::ProgramEdited(int index, std::string_view text) {
  if (index < 0 || index >= kProgramCount || !text.empty()) return;
  draft_.programs[static_cast<std::size_t>(index)].clear();
}

void OptionsEditor::ChooseProgram(int index, std::string path) {
  if (index < 0 || index >= kProgramCount) return;
  draft_.programs[static_cast<std::size_t>(index)] = std::move(path);
}

std::string* OptionsEditor::SoundPathOf(SoundSlot slot) {
  switch (slot) {
    case SoundSlot::Connect: return &draft_.connectSound.path;
    case SoundSlot::Disconnect: return &draft_.disconnectSound.path;
    case SoundSlot::StartImpulse: return &draft_.startImpulse.path;
    case SoundSlot::PartImpulse: return &draft_.partImpulse.path;
    case SoundSlot::PartImpulseEnd: return &draft_.partImpulseEndPath;
    case SoundSlot::Alarm: return &draft_.alarmSound.path;
  }
  // Reached only for a value outside the enumerators.
  return &draft_.connectSound.path;
}

const std::string& OptionsEditor::SoundPath(SoundSlot slot) const {
  // The const_cast only reuses SoundPathOf for a read; nothing is written.
  return *const_cast<OptionsEditor*>(this)->SoundPathOf(slot);
}

std::string OptionsEditor::SoundFileName(SoundSlot slot) const {
  return FileNamePart(SoundPath(slot));
}

// Choosing a file also ticks its box. The part-impulse end sound shares the part-impulse box.
void OptionsEditor::ChooseSound(SoundSlot slot, std::string path) {
  *SoundPathOf(slot) = std::move(path);
  switch (slot) {
    case SoundSlot::Connect: draft_.connectSound.checked = true; break;
    case SoundSlot::Disconnect: draft_.disconnectSound.checked = true; break;
    case SoundSlot::StartImpulse: draft_.startImpulse.checked = true; break;
    case SoundSlot::PartImpulse:
    case SoundSlot::PartImpulseEnd: draft_.partImpulse.checked = true; break;
    case SoundSlot::Alarm: draft_.alarmSound.checked = true; break;
  }
}

void OptionsEditor::PlaySound(SoundSlot slot) const {
  const std::string& path = SoundPath(slot);
  // An empty path plays nothing.
  if (!path.empty()) ports_.sound.Play(path);
}

// Every check runs even after an earlier one failed; the tariff columns show
// at most one box per hour slot, the number boxes stop at their first error.
bool OptionsEditor::Validate() {
  bool valid = ValidateTariffColumn(TariffColumn::Length);
  // valid stays last in each && so both tariff columns are always checked. The number boxes
  // short-circuit, so only their first error is reported.
  valid = ValidateTariffColumn(TariffColumn::Price) && valid;
  // Out-of-range values are replaced: an alarm amount below 1 becomes 1, a negative start length
  // becomes 0, and a part period below 1 becomes 5.
  valid = ValidateWholeNumber(numbers_.alarm, draft_.alarmAmount, 1, 1, OptionsTab::Options) &&
          ValidateWholeNumber(numbers_.startLength, draft_.startLength, 0, 0,
                              OptionsTab::Options) &&
          ValidateImpulseCost() && ValidateMonthlyBudget() &&
          ValidateWholeNumber(numbers_.partSeconds, draft_.partImpulsePeriod, 1,
                              kPartSecondsFallback, OptionsTab::Sound) &&
          valid;
  return valid;
}

// Slot by slot through the types: the first bad value of a slot is shown
// with its type and the rest of that slot is left for the next accept.
bool OptionsEditor::ValidateTariffColumn(TariffColumn column) {
  bool valid = true;
  for (int slot = 0; slot < kHourSlots; ++slot) {
    for (int type = 0; type < TypeCount(); ++type) {
      TypeColumns& columns = columns_[static_cast<std::size_t>(type)];
      std::string& text = (column == TariffColumn::Length ? columns.lengths
                                                          : columns.prices)[static_cast<std::size_t>(slot)];
      if (!IsValidTariffText(column, text)) {
        valid = false;
        tab_ = OptionsTab::ImpulseLengths;
        shownType_ = type;
        ShowNumberError(text);
        // The break ends only this slot's type loop, so each bad slot brings its own message. tab_
        // and shownType_ end at the last bad slot found. The texts after the bad one in that slot
        // stay unnormalized.
        break;
      }
      text = NormalizeDecimal(text);
    }
  }
  return valid;
}

// A number below `below` becomes `replacement`; the text shows what is kept.
bool OptionsEditor::ValidateWholeNumber(std::string& text, int& value, int below, int replacement,
                                        OptionsTab tab) {
  int number = 0;
  // On a parse failure value keeps its previous number.
  if (!AssignWholeNumber(text, number)) {
    tab_ = tab;
    ShowNumberError(text);
    return false;
  }
  value = number < below ? replacement : number;
  text = std::to_string(value);
  return true;
}

bool OptionsEditor::ValidateImpulseCost() {
  // Since no sign is accepted, a cost that passes is never negative.
  if (!IsPlainDecimal(numbers_.impulseCost) ||
      !AssignDecimal(numbers_.impulseCost, draft_.impulseCost)) {
    tab_ = OptionsTab::Options;
    ShowNumberError(numbers_.impulseCost);
    return false;
  }
  numbers_.impulseCost = NormalizeDecimal(numbers_.impulseCost);
  return true;
}

// A plain decimal of 0 or more, in either separator; an empty box is 0 (off).
bool OptionsEditor::ValidateMonthlyBudget() {
  std::string& text = numbers_.monthlyBudget;
  // An emptied box is stored as "0".
  if (text.empty()) text = "0";
  if (!IsPlainDecimal(text) || !AssignDecimal(text, draft_.monthlyBudget)) {
    tab_ = OptionsTab::Options;
    ShowNumberError(text);
    return false;
  }
  text = NormalizeDecimal(text);
  return true;
}

void OptionsEditor::ShowNumberError(std::string_view text) {
  ports_.messages.Information(
      std::string(text) + " " +
      ports_.texts.GetLangText("IDS_OPTIONS_ILEGAL_NUMBER", "nije legalan broj."));
}

void OptionsEditor::Commit() {
  // The draft replaces the live values whole.
  live_.Values() = draft_;
  tariff_.EditImpulseLengths.Clear();
  tariff_.EditImpulsePrices.Clear();
  // Rebuilt slot by slot, with one entry per type in column order, matching the layout Show reads.
  // The results go into the Edit tables, not the tables Show read.
  for (int slot = 0; slot < kHourSlots; ++slot) {
    for (const TypeColumns& columns : columns_) {
      tariff_.EditImpulseLengths.Append(slot, columns.lengths[static_cast<std::size_t>(slot)]);
      tariff_.EditImpulsePrices.Append(slot, columns.prices[static_cast<std::size_t>(slot)]);
    }
  }
}

}  // namespace tarimetar
