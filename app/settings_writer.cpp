#include <vector>

#include "app/settings_loader.h"
#include "storage/atomic_file.h"
#include "storage/file_io.h"

// The settings writer of SettingsLoader: the options model into the registry
// and the tariff file.
namespace tarimetar {
namespace {

std::vector<TariffAssociation> AssociationRows(const AssociationList& list) {
  std::vector<TariffAssociation> rows;
  for (std::size_t i = 0; i < list.EntryNames().size(); ++i) {
    rows.push_back(
        {list.EntryNames()[i], list.WorkdayTypeIndexes()[i], list.WeekendTypeIndexes()[i]});
  }
  return rows;
}

}  // namespace

// The registry values are written first and the tariff file as a whole at
// the end, replaced atomically: a failure leaves the old file intact and is
// reported, and the values written before it stay.
SaveOutcome SettingsLoader::SaveSettings() {
  if (IsReadOnlyFile(tariffFile_)) return SaveOutcome::ReadOnly;
  WriteOptionValues();
  WriteImpulseCost();
  SettingsStore& store = ports_.store;
  WriteBoolSetting(store, "CroChars", true);
  WriteBoolSetting(store, "SystemTray", model_.startInTray);
  WriteBoolSetting(store, "Startup", model_.runAtStartup);
  WriteBoolSetting(store, "Splash", model_.showSplash);
  WriteBoolSetting(store, "AlwaysOnTop", model_.alwaysOnTop);
  for (int i = 0; i < kProgramCount; ++i) {
    WriteTextSetting(store, "Program" + std::to_string(i + 1), model_.programs[static_cast<std::size_t>(i)]);
  }
  const Status written = ReplaceFileAtomically(tariffFile_, TariffFileBytes());
  if (!written) ReportTariffNotSaved(written);
  SaveWindowPlacement();
  SaveLastConnection();
  return written ? SaveOutcome::Saved : SaveOutcome::TariffFailed;
}

void SettingsLoader::WriteOptionValues() {
  SettingsStore& store = ports_.store;
  WriteBoolSetting(store, "WindowPos", model_.rememberWindowPosition);
  WriteBoolSetting(store, "DetectTapi", model_.detectTapi);
  WriteBoolSetting(store, "DetectDialUp", model_.detectDialUp);
  WriteBoolSetting(store, "DetectConnectionType", model_.detectConnectionType);
  WriteBoolSetting(store, "AutoWrite", model_.logAutomatically);
  auto writeSound = [&store](const char* flag, const char* path, const SoundChoice& choice) {
    WriteBoolSetting(store, flag, choice.checked);
    WriteTextSetting(store, path, choice.path);
  };
  writeSound("ConnectSound", "ConnectSoundDat", model_.connectSound);
  writeSound("DisconnectSound", "DisconnectSoundDat", model_.disconnectSound);
  writeSound("ImpulseSound", "ImpulseSoundDat", model_.startImpulse);
  writeSound("PartImpulseSound", "PartImpulseSoundDat", model_.partImpulse);
  WriteTextSetting(store, "PartImpulseEndSoundDat", model_.partImpulseEndPath);
  WriteIntSetting(store, "PartImpulseSoundPeriod", model_.partImpulsePeriod);
  writeSound("AlarmSound", "AlarmSoundDat", model_.alarmSound);
  WriteBoolSetting(store, "Alarm", model_.alarm);
  WriteIntSetting(store, "AlarmAmount", model_.alarmAmount);
  WriteFloatSetting(store, "MonthlyBudget", model_.monthlyBudget);
  WriteIntSetting(store, "StartLength", model_.startLength);
  WriteBoolSetting(store, "SetCaption", model_.setCaptions);
  WriteIntSetting(store, "Transparency", model_.transparency);
}

// The number is stored for reference only (the tariff file's line is what
// is read back).
void SettingsLoader::WriteImpulseCost() {
  WriteFloatSetting(ports_.store, "ImpulseCost", model_.impulseCost);
}

// One block per name of the type list, with the working copy's entries.
std::string SettingsLoader::TariffFileBytes() const {
  const std::vector<TariffAssociation> rows = AssociationRows(model_.associations);
  return FormatTariffFile({FormatImpulseCost(model_.impulseCost), model_.typeNames,
                           tariff_.EditImpulseLengths, tariff_.EditImpulsePrices, rows});
}

void SettingsLoader::ReportTariffNotSaved(const Status& result) {
  ports_.messages.Information(
      Text("IDS_TARIFF_NOT_SAVED", "Tarife nisu spremljene: datoteku tarifa nije moguće zapisati.") +
      "\n" + tariffFile_ + "\n" + result.error().message);
}

void SettingsLoader::SaveWindowPlacement() {
  const WindowPlacement placement = ports_.window.Placement();
  WriteIntSetting(ports_.store, "WindowPosX", placement.left);
  WriteIntSetting(ports_.store, "WindowPosY", placement.top);
  WriteIntSetting(ports_.store, "WindowWidth", placement.width);
  WriteIntSetting(ports_.store, "WindowHeight", placement.height);
}

void SettingsLoader::SaveLastConnection() {
  WriteIntSetting(ports_.store, "LastConnection", tariff_.CurrentType);
}

}  // namespace tarimetar
