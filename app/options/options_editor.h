#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options_view_model.h"
#include "domain/ports/messages.h"
#include "domain/ports/sound.h"
#include "domain/ports/text_source.h"
#include "domain/tariff.h"

// What the options dialog edits while it is open, without a toolkit: a
// working copy of the option values and of the tariff, the texts typed into
// its number boxes, and the rules that check them on accept. Nothing reaches
// the running counter or the store until Commit().
namespace tarimetar {

enum class OptionsTab { Options, ImpulseLengths, Types, Start, Sound, Language };
enum class TariffColumn { Length, Price };
enum class SoundSlot { Connect, Disconnect, StartImpulse, PartImpulse, PartImpulseEnd, Alarm };
inline constexpr int kSoundSlotCount = 6;

// The longest connection-type name, in characters (the connection log keeps
// no more of it).
inline constexpr std::size_t kTypeNameLength = 20;

// The 24 impulse lengths and prices of one connection type, as typed.
struct TypeColumns {
  std::array<std::string, kHourSlots> lengths;
  std::array<std::string, kHourSlots> prices;
};

// The texts of the number boxes of the tabs "Opcije" and "Zvuk".
struct NumberTexts {
  std::string alarm;        // edtAlarm, kuna
  std::string startLength;  // edtDuzina, seconds
  std::string impulseCost;  // edtCijena, the single impulse price
  std::string partSeconds;  // edtPartSeconds
  std::string monthlyBudget;  // edtMonthlyBudget, 0 = off
};

struct OptionsEditorPorts {
  const TextSource& texts;
  Messages& messages;
  SoundPlayer& sound;
};

// The first `count` characters of a UTF-8 text (never a part of one).
std::string Utf8Head(std::string_view text, std::size_t count);

// Digits with at most one decimal separator, nothing else.
bool IsPlainDecimal(std::string_view text);

// Whether a typed impulse length or price is accepted: a plain decimal number
// in either separator, a length above 0.00001 seconds, a price of 0 or more.
bool IsValidTariffText(TariffColumn column, std::string_view text);

class OptionsEditor {
 public:
  OptionsEditor(OptionsViewModel& live, Tariff& tariff, OptionsEditorPorts ports);

  // The dialog is shown: the working copies are made from the running state,
  // the first type and the tab "Opcije" are selected.
  void Show();

  OptionsValues& Values() { return draft_; }
  const OptionsValues& Values() const { return draft_; }
  NumberTexts& Numbers() { return numbers_; }
  const NumberTexts& Numbers() const { return numbers_; }

  OptionsTab Tab() const { return tab_; }
  void SetTab(OptionsTab tab) { tab_ = tab; }

  // Telephony and dial-up detection exclude each other; both may be off.
  void SetDetectTapi(bool on);
  void SetDetectDialUp(bool on);
  // Clamped to 10..100 percent.
  void SetTransparency(int percent);

  // The connection types and the tariff's working copy.
  const std::vector<std::string>& TypeNames() const { return draft_.typeNames; }
  int TypeCount() const { return static_cast<int>(columns_.size()); }
  // The type whose values the 48 boxes show; -1 when there is none.
  int ShownType() const { return shownType_; }
  // cbVrstaChange: another type's values into the boxes (-1: none).
  void ShowType(int type);
  // The shown type's text; empty when no type is shown.
  std::string Cell(TariffColumn column, int slot) const;
  // Ignored when no type is shown or the slot is not 0..23.
  void SetCell(TariffColumn column, int slot, std::string text);
  bool CellValid(TariffColumn column, int slot) const;
  // Appends a type (its name cut to 20 characters) as a copy of the shown
  // one, or with 60 seconds and price 0 when it is the first, and shows it.
  // An empty name adds nothing (false).
  bool AddType(std::string_view name);
  // Asks, and on Yes removes the shown type and shows the first one.
  // Association indexes keep their numbers.
  bool DeleteShownType();

  // Tab "Pokreni": the boxes show file names only. An emptied box clears the
  // program; other typing changes nothing.
  std::string ProgramText(int index) const;
  void ProgramEdited(int index, std::string_view text);
  void ChooseProgram(int index, std::string path);

  // Tab "Zvuk".
  std::string SoundFileName(SoundSlot slot) const;
  const std::string& SoundPath(SoundSlot slot) const;
  // A chosen file also ticks the slot's box (the impulse-end sound ticks
  // the part-impulse one).
  void ChooseSound(SoundSlot slot, std::string path);
  // Plays the slot's file when it names one; a file that cannot be played
  // is silence.
  void PlaySound(SoundSlot slot) const;

  // btnPrihvatiClick's checks, in order; each failure shows its error box and
  // moves Tab() (and for the tariff ShownType()) to it. Valid values are put
  // back normalised. True when every check passed.
  bool Validate();
  // The working copies into the running options model and the tariff's
  // edit tables, ready for the settings writer.
  void Commit();

 private:
  bool ValidateTariffColumn(TariffColumn column);
  bool ValidateWholeNumber(std::string& text, int& value, int below, int replacement,
                           OptionsTab tab);
  bool ValidateImpulseCost();
  bool ValidateMonthlyBudget();
  void ShowNumberError(std::string_view text);
  std::string* SoundPathOf(SoundSlot slot);

  OptionsViewModel& live_;
  Tariff& tariff_;
  OptionsEditorPorts ports_;
  OptionsValues draft_;
  NumberTexts numbers_;
  std::vector<TypeColumns> columns_;  // one per type, in the order of the names
  int shownType_ = -1;
  OptionsTab tab_ = OptionsTab::Options;
};

}  // namespace tarimetar
