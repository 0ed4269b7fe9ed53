#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "domain/dialup/association_list.h"

// What the options dialog and the connect dialog show, without a toolkit:
// the settings loader fills it, the settings writer stores it, and the
// dialogs only bind their controls to it. Members carry the names of the
// controls they stand for.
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

struct OptionsModel {
  // The association list is shared with the dial-up watcher, which chooses
  // connection types from it.
  explicit OptionsModel(AssociationList& list) : associations(list) {}

  // Tab "Opcije".
  bool chkProzor = true;         // WindowPos
  bool chkDetect = false;        // DetectTapi
  bool chkDetectProzor = true;   // DetectDialUp
  bool chkDetectVrsta = true;    // DetectConnectionType
  bool chkDatoteka = true;       // AutoWrite
  bool chkAlarm = false;         // Alarm
  std::string edtAlarm = "5";    // AlarmAmount
  std::string edtDuzina = "15";  // StartLength
  bool chkSystemTray = true;     // SystemTray
  bool chkRunStartup = true;     // Startup
  bool chkSplash = true;         // Splash
  bool chkSetCaptions = false;   // SetCaption
  bool chkAlwaysOnTop = false;   // AlwaysOnTop
  int trackTrans = 100;          // Transparency, 10..100
  // The slider and its two labels; off when transparency is not available.
  bool trackTransEnabled = true;
  std::string edtCijena;         // hidden: the single impulse price (ImpulseCost)
  bool chkHrvatski = true;       // hidden, always checked (CroChars)

  // Tab "Zvuk".
  SoundChoice connectSound;      // chkConnectSound, ConnectSound(Dat)
  SoundChoice disconnectSound;   // chkDisconnectSound, DisconnectSound(Dat)
  SoundChoice startImpulse;      // chkStartImpulse, ImpulseSound(Dat)
  SoundChoice partImpulse;       // chkPartImpulse, PartImpulseSound(Dat)
  std::string partImpulseEndPath;  // PartImpulseEndSoundDat (checked by chkPartImpulse)
  std::string edtPartSeconds = "15";  // PartImpulseSoundPeriod
  SoundChoice alarmSound;        // chkAlarmSound, AlarmSound(Dat)

  // Tab "Pokreni": full paths of Program1 ... Program7 (edtPro1 ... show the
  // file names).
  std::array<std::string, kProgramCount> programs;

  // Tab "Trajanja Impulsa" and tab "Vrste veza": the connection-type names,
  // row k being connection type k (0-based), in the type list and in the
  // workday and weekend columns.
  std::vector<std::string> cbVrsta;
  std::vector<std::string> listPokreni;
  std::vector<std::string> listPokreniVikend;
  // listDetektiraj with WorkdayTypeIndexes and WeekendTypeIndexes.
  AssociationList& associations;

  // The connect dialog's entry list: item for item the association names.
  const std::vector<std::string>& cbInternetVeze() const { return associations.listDetektiraj(); }
  // "100%": the text beside the transparency slider.
  std::string lblTransPercent() const { return std::to_string(trackTrans) + "%"; }
  // Fills the type list and both association columns with the names.
  void SetTypeNames(const std::vector<std::string>& names);
};

}  // namespace tarimetar
