#include "app/settings_loader.h"

#include <algorithm>
#include <utility>

#include "storage/atomic_file.h"

namespace tarimetar {
namespace {

// A value missing from the store reads as the built-in default.
const CounterSettings kDefaults{};

constexpr int kMinTransparency = 10;
constexpr int kMaxTransparency = 100;
// The type a run starts on when the tariff file exists and LastConnection
// keeps the current choice.
constexpr int kStartingType = 1;

// Reading stopped inside the connection types: nothing after them is read.
bool TypesStopped(const TariffFileContent& content) {
  return content.stop == TariffReadStop::BadNumCon || content.stop == TariffReadStop::ShortBlock;
}

}  // namespace

std::string TariffFilePath(const SettingsStore& store, const std::string& dataDirectory) {
  const std::string stored =
      ReadTextSetting(store, "CurrentTariffFile", dataDirectory + std::string(kDefaultTariffFileName));
  if (stored.starts_with('/')) return stored;
  // A relative path or one written on Windows ("C:\...\moj.trf") would
  // name a file in whatever directory the program was started from.
  const auto slash = stored.find_last_of("\\/:");
  const std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
  const bool namesAFile = !name.empty() && name != "." && name != "..";
  return dataDirectory + (namesAFile ? name : std::string(kDefaultTariffFileName));
}

std::string ShippedSound(const std::string& programDirectory, const char* fileName) {
  const std::string path = programDirectory + "Sound/" + fileName;
  return FileExists(path) ? path : std::string();
}

SettingsLoader::SettingsLoader(Tariff& tariff, CounterSettings& settings, CounterFlags& flags,
                               OptionsViewModel& model, SettingsLoaderPorts ports,
                               std::string programDirectory, std::string tariffFile)
    : tariff_(tariff),
      settings_(settings),
      flags_(flags),
      model_(model),
      ports_(ports),
      indicators_(ports.view, ports.texts, tariff),
      programDirectory_(std::move(programDirectory)),
      tariffFile_(std::move(tariffFile)) {}

void SettingsLoader::SetAddSystemEntries(std::function<void()> addSystemEntries) {
  addSystemEntries_ = std::move(addSystemEntries);
}

void SettingsLoader::SetForeignTitleOff(std::function<void()> foreignTitleOff) {
  foreignTitleOff_ = std::move(foreignTitleOff);
}

// ---- Early loader ----

void SettingsLoader::LoadCoreSettings() {
  settings_.SetCaption = ReadBool("SetCaption", kDefaults.SetCaption);
  settings_.WindowPos = ReadBool("WindowPos", kDefaults.WindowPos);
  if (!flags_.counting) ApplyCoreTapi(ReadBool("DetectTapi", kDefaults.DetectTapi));
  settings_.AutoWrite = ReadBool("AutoWrite", kDefaults.AutoWrite);
  settings_.ConnectSound = ReadBool("ConnectSound", kDefaults.ConnectSound);
  settings_.Alarm = ReadBool("Alarm", kDefaults.Alarm);
  settings_.AlarmAmount = ReadInt("AlarmAmount", kDefaults.AlarmAmount);
  settings_.MonthlyBudget = ReadMonthlyBudget();
  if (!flags_.counting) settings_.StartLength = ReadInt("StartLength", kDefaults.StartLength);
  LoadCoreTariff();
}

void SettingsLoader::ApplyCoreTapi(bool on) {
  settings_.DetectTapi = on;
  if (on) {
    ports_.view.SetStatusLine(Text("IDS_STATUS_TAPI", "Automatski čekam poziv (TAPI)"));
    flags_.manualMode = false;
    ports_.view.SetEnabled(Command::Start, false);
    if (!ports_.telephony.TapiOpen()) ports_.telephony.OpenTapi();
    return;
  }
  ports_.view.SetEnabled(Command::Start, true);
  ShowManualStart();
  flags_.manualMode = true;
  if (ports_.telephony.TapiOpen()) ports_.telephony.CloseTapi();
}

void SettingsLoader::LoadCoreTariff() {
  if (!FileExists(tariffFile_)) {
    LoadDefaultTariff(tariff_);
    return;
  }
  // Presets loaded beforehand as a fallback select their own type; with a
  // tariff file the run starts on the first type instead.
  if (firstLoad_) tariff_.CurrentType = kStartingType;
  const auto bytes = ReadFileBytes(tariffFile_);
  if (!bytes) {
    // There but unreadable: the tariff in memory stays, or the presets when
    // there is none yet, so that the counter can still charge.
    if (tariff_.ConnectionTypes.empty()) LoadDefaultTariff(tariff_);
    return;
  }
  const TariffFileContent content = ParseTariffFile(*bytes);
  tariff_.ImpulseCost = content.impulseCost;
  ApplyTariffTypes(content, tariff_);
  if (firstLoad_ && !TypesStopped(content)) ApplyLastConnection();
}

// LastConnection selects a type, never one beyond the types loaded (a
// NumCon larger than the blocks present must not select a missing type).
void SettingsLoader::ApplyLastConnection() {
  const int last = ReadInt("LastConnection", -1);
  if (last >= 0) tariff_.CurrentType = std::min(last, static_cast<int>(tariff_.ConnectionTypes.size()));
  indicators_.ShowConnectionType();
}

// ---- Full loader ----

void SettingsLoader::LoadSettings() {
  LoadSounds();
  ApplyTransparency();
  model_.alarmSound = {ReadBool("AlarmSound", kDefaults.AlarmSound),
                       ReadText("AlarmSoundDat", ShippedSound(programDirectory_, "Alarm.wav"))};
  settings_.AlarmSound = model_.alarmSound.checked;
  settings_.AlarmSoundDat = model_.alarmSound.path;
  model_.alwaysOnTop = ReadBool("AlwaysOnTop", false);
  ports_.window.SetAlwaysOnTop(model_.alwaysOnTop);
  model_.setCaptions = ReadBool("SetCaption", kDefaults.SetCaption);
  settings_.SetCaption = model_.setCaptions;
  if (!settings_.SetCaption && foreignTitleOff_) foreignTitleOff_();
  LoadPrograms();
  model_.showSplash = ReadBool("Splash", true);
  model_.rememberWindowPosition = settings_.WindowPos = ReadBool("WindowPos", kDefaults.WindowPos);
  model_.croatianCharacters = true;
  ApplySystemTray();
  model_.runAtStartup = ReadBool("Startup", true);
  ports_.autostart.SetEnabled(model_.runAtStartup);
  ApplyDialUpDetection();
  ApplyTapiDetection();
  LoadAlarmAndStartLength();
  if (firstLoad_ && settings_.WindowPos) RestorePlacement();
  if (FileExists(tariffFile_)) {
    if (const auto bytes = ReadFileBytes(tariffFile_)) {
      LoadTariff(*bytes);
    } else {
      model_.SetTypeNames(tariff_.ConnectionTypes);  // the writer's blocks follow the types in use
    }
  } else {
    CreateTariffFile();
  }
  // A load that stopped early ends the first load too, so that a damaged
  // tariff file does not move the window back at every later load.
  firstLoad_ = false;
}

void SettingsLoader::LoadSounds() {
  auto load = [this](SoundChoice& choice, const char* flag, bool fallback, const char* path,
                     const char* shipped) {
    choice = {ReadBool(flag, fallback), ReadText(path, ShippedSound(programDirectory_, shipped))};
  };
  load(model_.connectSound, "ConnectSound", kDefaults.ConnectSound, "ConnectSoundDat", "Alo.wav");
  load(model_.disconnectSound, "DisconnectSound", kDefaults.DisconnectSound, "DisconnectSoundDat",
       "Kraj.wav");
  load(model_.startImpulse, "ImpulseSound", kDefaults.ImpulseSound, "ImpulseSoundDat",
       "Impuls.wav");
  load(model_.partImpulse, "PartImpulseSound", kDefaults.PartImpulseSound, "PartImpulseSoundDat",
       "DioImpulsa.wav");
  model_.partImpulseEndPath =
      ReadText("PartImpulseEndSoundDat", ShippedSound(programDirectory_, "KrajImpulsa.wav"));
  const int period = ReadInt("PartImpulseSoundPeriod", kDefaults.PartImpulseSoundPeriod);
  model_.partImpulsePeriod = period;

  settings_.ConnectSound = model_.connectSound.checked;
  settings_.ConnectSoundDat = model_.connectSound.path;
  settings_.DisconnectSound = model_.disconnectSound.checked;
  settings_.DisconnectSoundDat = model_.disconnectSound.path;
  settings_.ImpulseSound = model_.startImpulse.checked;
  settings_.ImpulseSoundDat = model_.startImpulse.path;
  settings_.PartImpulseSound = model_.partImpulse.checked;
  settings_.PartImpulseSoundDat = model_.partImpulse.path;
  settings_.PartImpulseEndSoundDat = model_.partImpulseEndPath;
  settings_.PartImpulseSoundPeriod = period;
}

void SettingsLoader::ApplyTransparency() {
  model_.transparency =
      std::clamp(ReadInt("Transparency", kMaxTransparency), kMinTransparency, kMaxTransparency);
  model_.transparencyAvailable = ports_.window.TransparencyAvailable();
  if (model_.transparencyAvailable) ports_.window.SetTransparency(model_.transparency);
}

void SettingsLoader::LoadPrograms() {
  for (int i = 0; i < kProgramCount; ++i) {
    model_.programs[static_cast<std::size_t>(i)] = ReadText("Program" + std::to_string(i + 1));
  }
}

// Without a stored choice the window is shown this once and the choice is
// stored, so later starts stay in the notification area.
void SettingsLoader::ApplySystemTray() {
  if (SettingExists(ports_.store, "SystemTray")) {
    model_.startInTray = ReadBool("SystemTray", true);
    if (!model_.startInTray) {
      ports_.window.ShowMainWindowAtStart();
    } else if (firstLoad_ && !creatingTariffFile_) {
      // Only the start decides; reloads (the first run's own, after the
      // options dialog) leave the window as it is.
      ports_.window.KeepInTrayAtStart();
    }
    return;
  }
  model_.startInTray = true;
  ports_.window.ShowMainWindowAtStart();
  WriteBoolSetting(ports_.store, "SystemTray", true);
}

void SettingsLoader::ApplyDialUpDetection() {
  model_.detectDialUp = settings_.DetectDialUp = ReadBool("DetectDialUp", kDefaults.DetectDialUp);
  if (!flags_.counting) {
    ports_.scheduler.SetTimerEnabled(TimerId::DialUpPoll, settings_.DetectDialUp);
    ports_.view.SetEnabled(Command::Start, !settings_.DetectDialUp);
    if (settings_.DetectDialUp) {
      ports_.view.SetStatusLine(Text("IDS_STATUS_DIALUP", "Automatski čekam poziv (DialUp)"));
    }
    flags_.manualMode = !settings_.DetectDialUp;
  }
  model_.detectConnectionType = settings_.DetectConnectionType =
      ReadBool("DetectConnectionType", kDefaults.DetectConnectionType);
  if (settings_.DetectConnectionType && !flags_.counting) {
    ports_.scheduler.SetTimerEnabled(TimerId::DialUpPoll, true);
  }
}

void SettingsLoader::ApplyTapiDetection() {
  model_.detectTapi = settings_.DetectTapi = ReadBool("DetectTapi", kDefaults.DetectTapi);
  if (flags_.counting) return;
  if (ports_.telephony.TapiOpen()) ports_.telephony.CloseTapi();
  const bool callInProgress = ports_.telephony.CallInProgress();
  if (settings_.DetectTapi) {
    if (!callInProgress) {
      ports_.view.SetStatusLine(Text("IDS_STATUS_TAPI", "Automatski čekam poziv (TAPI)"));
    }
    flags_.manualMode = false;
    ports_.view.SetEnabled(Command::Start, false);
    ports_.telephony.OpenTapi();
  } else if (!settings_.DetectDialUp) {
    ports_.view.SetEnabled(Command::Start, true);
    if (!callInProgress) ShowManualStart();
    flags_.manualMode = true;
  }
}

void SettingsLoader::LoadAlarmAndStartLength() {
  model_.logAutomatically = settings_.AutoWrite = ReadBool("AutoWrite", kDefaults.AutoWrite);
  model_.alarm = settings_.Alarm = ReadBool("Alarm", kDefaults.Alarm);
  model_.monthlyBudget = settings_.MonthlyBudget = ReadMonthlyBudget();
  if (flags_.counting) return;
  settings_.AlarmAmount = ReadInt("AlarmAmount", kDefaults.AlarmAmount);
  settings_.StartLength = ReadInt("StartLength", kDefaults.StartLength);
  model_.alarmAmount = settings_.AlarmAmount;
  model_.startLength = settings_.StartLength;
}

// A negative budget (written by hand) is off, like 0.
double SettingsLoader::ReadMonthlyBudget() const {
  return std::max(0.0, ReadFloatSetting(ports_.store, "MonthlyBudget", kDefaults.MonthlyBudget));
}

// A stored position off the right or bottom of the screen is pulled back so
// that the window stays reachable.
void SettingsLoader::RestorePlacement() {
  WindowPlacement placement{ReadInt("WindowPosX", kDefaultPlacement.left),
                            ReadInt("WindowPosY", kDefaultPlacement.top),
                            ReadInt("WindowWidth", kDefaultPlacement.width),
                            ReadInt("WindowHeight", kDefaultPlacement.height)};
  const ScreenSize screen = ports_.window.Screen();
  placement.left = std::min(placement.left, screen.width - kScreenRightMargin);
  placement.top = std::min(placement.top, screen.height - kScreenBottomMargin);
  ports_.window.SetPlacement(placement);
  ports_.window.SetSavedPosition(placement.left, placement.top);
}

// Reading stops at the first failure; what was read before it is kept.
void SettingsLoader::LoadTariff(std::string_view bytes) {
  const TariffFileContent content = ParseTariffFile(bytes);
  tariff_.ImpulseCost = content.impulseCost;
  model_.impulseCost = content.impulseCost;
  ApplyTariffTypes(content, tariff_);
  model_.SetTypeNames(tariff_.ConnectionTypes);
  if (firstLoad_) {
    ApplyLastConnection();
    indicators_.ShowTypeCaption();
    if (!flags_.counting) indicators_.UpdateTrayIdle();
  }
  if (TypesStopped(content)) return;
  LoadAssociations(content);
}

// A file without an association count holds no associations, like a count
// of 0: the system's dial-up entries are offered instead.
void SettingsLoader::LoadAssociations(const TariffFileContent& content) {
  if (content.stop == TariffReadStop::BadNumAssociations) return;
  AssociationList& list = model_.associations;
  list.Clear();
  for (const TariffAssociation& row : content.associations) {
    list.Append(row.entryName, row.workdayIndex, row.weekendIndex);
  }
  if (content.stop == TariffReadStop::ShortAssociations) return;
  if (content.associations.empty() && addSystemEntries_) addSystemEntries_();
  if (list.Empty()) {
    // Switched off for this run only; the stored value stays.
    settings_.DetectConnectionType = false;
    model_.detectConnectionType = false;
  }
}

// The first run: the presets are written with every setting and read back.
// When the file cannot be written the presets stay in use for this run,
// rather than trying again and again.
void SettingsLoader::CreateTariffFile() {
  LoadDefaultTariff(tariff_);
  model_.SetTypeNames(tariff_.ConnectionTypes);
  model_.impulseCost = tariff_.ImpulseCost;
  const SaveOutcome outcome = SaveSettings();
  if (outcome == SaveOutcome::Saved && FileExists(tariffFile_) && !creatingTariffFile_) {
    creatingTariffFile_ = true;
    LoadSettings();
    creatingTariffFile_ = false;
    return;
  }
  LoadTariff(TariffFileBytes());
}

void SettingsLoader::ShowManualStart() {
  ports_.view.SetStatusLine(Text("IDS_MANUAL_START", "Pritisnite Start za početak"));
}

std::string SettingsLoader::Text(const char* key, const char* builtin) const {
  return ports_.texts.GetLangText(key, builtin);
}

bool SettingsLoader::ReadBool(std::string_view name, bool fallback) const {
  return ReadBoolSetting(ports_.store, name, fallback);
}

int SettingsLoader::ReadInt(std::string_view name, int fallback) const {
  return ReadIntSetting(ports_.store, name, fallback);
}

std::string SettingsLoader::ReadText(std::string_view name, std::string_view fallback) const {
  return ReadTextSetting(ports_.store, name, fallback);
}

}  // namespace tarimetar
