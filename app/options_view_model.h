#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "domain/dialup/association_list.h"

// What the options dialog and the connect dialog show, without a toolkit:
// the settings loader fills it, the settings writer stores it, and the
// dialogs only bind their controls to it. Numbers are numbers; the text a
// dialog's edit box holds goes in through AssignWholeNumber and
// AssignDecimal.
namespace tarimetar {

// A sound: its check box and the full path of its wave file (the dialog's
// edit box shows only the file name).
struct SoundChoice {
  bool checked = false;
  std::string path;
};

inline constexpr int kProgramCount = 7;

// The last part of a path, after its last '/' or '\'.
std::string FileNamePart(std::string_view path);

// Sets value from the text of an edit box; false (value kept) when the text
// is not a whole number.
bool AssignWholeNumber(std::string_view text, int& value);
// Sets value from a decimal number in either separator ("0,35" or "0.35");
// false (value kept) when the text is not a number.
bool AssignDecimal(std::string_view text, double& value);

// The dialog's values without the association list: what the options dialog
// edits as a working copy and hands back when it is accepted.
struct OptionsValues {
  // Tab "Opcije"; each value is the setting named after it.
  bool rememberWindowPosition = true;  // WindowPos
  bool detectTapi = false;             // DetectTapi
  bool detectDialUp = true;            // DetectDialUp
  bool detectConnectionType = true;    // DetectConnectionType
  bool logAutomatically = true;        // AutoWrite
  bool alarm = false;                  // Alarm
  int alarmAmount = 5;                 // AlarmAmount
  double monthlyBudget = 0;            // MonthlyBudget, 0 = off
  int startLength = 15;                // StartLength, seconds
  bool startInTray = true;             // SystemTray
  bool runAtStartup = true;            // Startup
  bool showSplash = true;              // Splash
  bool setCaptions = false;            // SetCaption
  bool alwaysOnTop = false;            // AlwaysOnTop
  int transparency = 100;              // Transparency, 10..100
  // Off when the window's opacity cannot be changed on this system.
  bool transparencyAvailable = true;
  // False where foreign windows' titles cannot be written (Wayland).
  bool setCaptionsAvailable = true;
  double impulseCost = 0;          // ImpulseCost, the single impulse price
  bool croatianCharacters = true;  // CroChars, always on

  // Tab "Zvuk".
  SoundChoice connectSound;        // ConnectSound(Dat)
  SoundChoice disconnectSound;     // DisconnectSound(Dat)
  SoundChoice startImpulse;        // ImpulseSound(Dat)
  SoundChoice partImpulse;         // PartImpulseSound(Dat)
  std::string partImpulseEndPath;  // PartImpulseEndSoundDat (on with partImpulse)
  int partImpulsePeriod = 15;      // PartImpulseSoundPeriod, seconds
  SoundChoice alarmSound;          // AlarmSound(Dat)

  // Tab "Pokreni": full paths of Program1 ... Program7 (the dialog shows the
  // file names).
  std::array<std::string, kProgramCount> programs;

  // The connection-type names, row k being connection type k (0-based): the
  // type list and both columns of the association tab show them.
  std::vector<std::string> typeNames;

  // "100%": the text beside the transparency slider.
  std::string TransparencyText() const { return std::to_string(transparency) + "%"; }
  void SetTypeNames(const std::vector<std::string>& names) { typeNames = names; }
};

struct OptionsViewModel : OptionsValues {
  // The association list is shared with the dial-up watcher, which chooses
  // connection types from it.
  explicit OptionsViewModel(AssociationList& list) : associations(list) {}

  OptionsValues& Values() { return *this; }
  const OptionsValues& Values() const { return *this; }

  // The entry names with their workday and weekend type indexes.
  AssociationList& associations;

  // The connect dialog's entry list: item for item the association names.
  const std::vector<std::string>& ConnectEntries() const { return associations.EntryNames(); }
};

}  // namespace tarimetar
