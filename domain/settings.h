#pragma once

#include <string>
#include <string_view>

#include "domain/ports/settings_store.h"

// Typed access to the settings key. A value that is missing or of the wrong
// kind reads as the caller's default; an empty text reads as the default too.
namespace tarimetar {

bool ReadBoolSetting(const SettingsStore& store, std::string_view name, bool fallback);
int ReadIntSetting(const SettingsStore& store, std::string_view name, int fallback);
std::string ReadTextSetting(const SettingsStore& store, std::string_view name,
                            std::string_view fallback);
// A value written by WriteFloatSetting; anything else, or a number that is
// not finite, reads as the fallback.
double ReadFloatSetting(const SettingsStore& store, std::string_view name, double fallback);
bool SettingExists(const SettingsStore& store, std::string_view name);

void WriteBoolSetting(SettingsStore& store, std::string_view name, bool value);
void WriteIntSetting(SettingsStore& store, std::string_view name, int value);
void WriteFloatSetting(SettingsStore& store, std::string_view name, double value);
void WriteTextSetting(SettingsStore& store, std::string_view name, std::string_view value);

// The running values the counting core uses, with their built-in defaults.
struct CounterSettings {
  bool SetCaption = false;
  bool WindowPos = true;
  bool DetectTapi = false;
  bool DetectDialUp = true;
  bool DetectConnectionType = true;
  bool AutoWrite = true;
  bool ConnectSound = true;
  std::string ConnectSoundDat;
  bool DisconnectSound = false;
  std::string DisconnectSoundDat;
  bool ImpulseSound = false;
  std::string ImpulseSoundDat;
  bool PartImpulseSound = false;
  std::string PartImpulseSoundDat;
  std::string PartImpulseEndSoundDat;
  int PartImpulseSoundPeriod = 15;
  bool AlarmSound = false;
  std::string AlarmSoundDat;
  bool Alarm = false;
  int AlarmAmount = 5;
  int StartLength = 15;
  double MonthlyBudget = 0;  // the month's spending limit; 0 = off
};

}  // namespace tarimetar
