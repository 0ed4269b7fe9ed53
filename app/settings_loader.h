#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/options_view_model.h"
#include "domain/counting.h"
#include "domain/indicators.h"
#include "domain/ports/autostart.h"
#include "domain/ports/main_window_placement.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/telephony_control.h"
#include "domain/settings.h"
#include "domain/tariff.h"
#include "domain/tariff_file_tables.h"
#include "storage/tariff_file.h"

// The two settings loaders and the settings writer: the registry values and
// the tariff file brought into the running state and the options model, and
// the options model written back.
namespace tarimetar {

struct SettingsLoaderPorts {
  SettingsStore& store;
  CounterView& view;
  Scheduler& scheduler;
  Messages& messages;
  const TextSource& texts;
  MainWindowPlacement& window;
  Autostart& autostart;
  TelephonyControl& telephony;
};

// The tariff file's path: the CurrentTariffFile value, or the data
// directory (with a trailing '/') + "default35.trf" when it is missing or
// empty. A value that is not an absolute path gives its file name in the
// data directory.
std::string TariffFilePath(const SettingsStore& store, const std::string& dataDirectory);

// A sound shipped with the program, offered while the settings name none:
// <program directory>Sound/<fileName> when that file exists, else empty.
std::string ShippedSound(const std::string& programDirectory, const char* fileName);

enum class SaveOutcome {
  Saved,         // the registry values and the tariff file
  ReadOnly,      // the tariff file is read-only: nothing was saved at all
  TariffFailed,  // the registry values were saved, the tariff file not (the user was told)
};

// Main-window placement defaults and the room kept on screen when a stored
// position is restored.
inline constexpr WindowPlacement kDefaultPlacement{80, 80, 250, 166};
inline constexpr int kScreenRightMargin = 166;
inline constexpr int kScreenBottomMargin = 127;

class SettingsLoader {
 public:
  // tariffFile is fixed for the run (see TariffFilePath).
  SettingsLoader(Tariff& tariff, CounterSettings& settings, CounterFlags& flags,
                 OptionsViewModel& model, SettingsLoaderPorts ports, std::string programDirectory,
                 std::string tariffFile);

  // Fills the association list from the system's
  // dial-up entries. Used when the tariff file has no associations.
  void SetAddSystemEntries(std::function<void()> addSystemEntries);
  // Called when a load finds SetCaption off: a title given the figures
  // during a count gets its own back.
  void SetForeignTitleOff(std::function<void()> foreignTitleOff);

  // Early loader: the values the counting core needs, and the tariff.
  void LoadCoreSettings();
  // Full loader: every value into the running state and the options model,
  // the tariff and the associations. A missing tariff file is created from
  // the presets (the first run).
  void LoadSettings();
  // Settings writer: the options model into the registry and the tariff file.
  SaveOutcome SaveSettings();
  void SaveWindowPlacement();
  void SaveLastConnection();

  // True until the first full load of the run has ended; that load applies
  // LastConnection and the window placement.
  bool FirstLoad() const { return firstLoad_; }
  const std::string& TariffFile() const { return tariffFile_; }

 private:
  // settings_loader.cpp
  void ApplyCoreTapi(bool on);
  void LoadCoreTariff();
  void ApplyLastConnection();
  void LoadSounds();
  void ApplyTransparency();
  void LoadPrograms();
  void ApplySystemTray();
  void ApplyDialUpDetection();
  void ApplyTapiDetection();
  void LoadAlarmAndStartLength();
  double ReadMonthlyBudget() const;
  void RestorePlacement();
  void LoadTariff(std::string_view bytes);
  void LoadAssociations(const TariffFileContent& content);
  void CreateTariffFile();
  void ShowManualStart();
  std::string Text(const char* key, const char* builtin) const;
  bool ReadBool(std::string_view name, bool fallback) const;
  int ReadInt(std::string_view name, int fallback) const;
  std::string ReadText(std::string_view name, std::string_view fallback = {}) const;

  // settings_writer.cpp
  void WriteOptionValues();
  void WriteImpulseCost();
  std::string TariffFileBytes() const;
  void ReportTariffNotSaved(const Status& result);

  Tariff& tariff_;
  CounterSettings& settings_;
  CounterFlags& flags_;
  OptionsViewModel& model_;
  SettingsLoaderPorts ports_;
  Indicators indicators_;
  std::string programDirectory_;
  std::string tariffFile_;
  std::function<void()> addSystemEntries_;
  std::function<void()> foreignTitleOff_;
  bool firstLoad_ = true;
  bool creatingTariffFile_ = false;
};

}  // namespace tarimetar
