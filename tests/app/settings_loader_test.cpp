/*
 * Drives SettingsLoader over an in-memory store, fake desktop ports and a temporary data
 * directory, checking what a program start writes, reads back and refuses. The fixture's Run
 * bundles the running tariff, settings, flags, options model, view and fakes. NewRun replaces the
 * Run and the loader, while the store and the files persist, so one test can play several program
 * starts. Start calls LoadCoreSettings before LoadSettings, the order the program uses; some tests
 * call LoadSettings alone, as after the options dialog. Doubles are stored as eight-byte binary
 * values, which Number builds.
 */
#include "app/settings_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "common/decimal.h"
#include "tests/domain/tariff_fixtures.h"
#include "domain/dialup/association_editor.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

// The presets file exactly as a first run is expected to write it.
std::string Fixture() { return testing::DefaultTariffFixture(); }

// Replaces the first occurrence only; when from is absent the text comes back unchanged.
std::string ReplaceOnce(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The presets file with other association rows (each three lines).
std::string FixtureWithAssociations(int count, std::string_view rows) {
  // Inserts the rows right after the NumAssociations line and sets its count. Each row is a name,
  // a workday type index and a weekend type index, for example count 1 with "Posao\r\n2\r\n3\r\n".
  return ReplaceOnce(Fixture(), "NumAssociations=0\r\n",
                     "NumAssociations=" + std::to_string(count) + "\r\n" + std::string(rows));
}

// Encodes the double's bit pattern as eight bytes, lowest first (shifts 0, 8, ... 56), the form
// the store is expected to hold for MonthlyBudget and ImpulseCost.
StoredValue Number(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return StoredValue::Binary(bytes);
}

// Compares every field whatever the kind, so two values differ if any unused field differs.
bool operator==(const StoredValue& a, const StoredValue& b) {
  return a.kind == b.kind && a.dword == b.dword && a.text == b.text && a.bytes == b.bytes;
}

// A program run over fakes: a fresh loader and running state (NewRun) over a
// store and a data directory that last across runs.
class SettingsLoaderTest : public ::testing::Test {
 protected:
  // The point separator is set because the fixture writes its decimals with a point. The directory
  // name carries the process id so concurrent runs do not share it, and leftovers from an earlier
  // run are removed. The tariff file itself is not created, so a plain Start is a first run.
  void SetUp() override {
    saved_ = DecimalSeparatorChar();
    SetDecimalSeparatorChar('.');
    dir_ = fs::temp_directory_path() / ("settings_loader_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "program");
    tariffFile_ = (dir_ / "default35.trf").string();
    NewRun();
  }
  void TearDown() override {
    SetDecimalSeparatorChar(saved_);
    fs::remove_all(dir_);
  }

  // A new start of the program: empty running state, options model and
  // fakes of the desktop; the store and the files stay.
  void NewRun(std::string tariffFile = {}) {
    // The old loader goes first, before the Run it was built over is replaced.
    loader_.reset();
    run_ = std::make_unique<Run>();
    const std::string path = tariffFile.empty() ? tariffFile_ : tariffFile;
    loader_ = std::make_unique<SettingsLoader>(
        run_->tariff, run_->settings, run_->flags, run_->model,
        SettingsLoaderPorts{store, run_->view, run_->scheduler, run_->messages, texts_,
                            run_->window, run_->autostart, run_->telephony},
        (dir_ / "program").string() + "/", path);
    // The hook the loader uses to add the system's dial-up entries as associations through this
    // run's editor, as in the test where the file has no association rows.
    loader_->SetAddSystemEntries([this] { run_->editor.AddSystemEntries(); });
  }

  // What the program does at start.
  void Start() {
    loader_->LoadCoreSettings();
    loader_->LoadSettings();
  }

  SettingsLoader& Loader() { return *loader_; }

  // Members are built in declaration order and later ones take earlier ones: model needs
  // associations, view needs observer, and editor needs model, entries and view.
  struct Run {
    Tariff tariff;
    CounterSettings settings;
    CounterFlags flags;
    AssociationList associations;
    OptionsViewModel model{associations};
    RecordingViewObserver observer;
    CounterView view = ObservedView(observer);
    RecordingScheduler scheduler;
    FakeMessages messages;
    FakeMainWindowPlacement window;
    FakeAutostart autostart;
    FakeTelephonyControl telephony;
    FakeDialupEntries entries;
    AssociationEditor editor{model.associations, entries, view};
  };

  // Kept outside Run, so the store outlives NewRun and a later run reads what an earlier one
  // wrote.
  MemorySettingsStore store;
  std::unique_ptr<Run> run_;
  fs::path dir_;
  std::string tariffFile_;

 private:
  char saved_ = '.';
  BuiltinTexts texts_;
  std::unique_ptr<SettingsLoader> loader_;
};

// Only Alo.wav is shipped here, so ConnectSoundDat is the only sound stored with a path; the other
// paths are stored empty.
TEST_F(SettingsLoaderTest, FirstRunWritesThePresetsAndEveryDefault) {
  fs::create_directories(dir_ / "program/Sound");
  WriteAll(dir_ / "program/Sound/Alo.wav", "RIFF");
  Start();

  EXPECT_TRUE(ReadAll(tariffFile_) == Fixture()) << "the presets file differs from the fixture";
  const std::string alo = (dir_ / "program/Sound/Alo.wav").string();
  const std::vector<std::pair<const char*, StoredValue>> expected = {
      {"WindowPos", StoredValue::Dword(1)},
      {"WindowPosX", StoredValue::Dword(80)},
      {"WindowPosY", StoredValue::Dword(80)},
      {"WindowWidth", StoredValue::Dword(250)},
      {"WindowHeight", StoredValue::Dword(166)},
      {"LastConnection", StoredValue::Dword(5)},
      {"DetectTapi", StoredValue::Dword(0)},
      {"DetectDialUp", StoredValue::Dword(1)},
      {"DetectConnectionType", StoredValue::Dword(1)},
      {"AutoWrite", StoredValue::Dword(1)},
      {"ConnectSound", StoredValue::Dword(1)},
      {"ConnectSoundDat", StoredValue::Text(alo)},
      {"DisconnectSound", StoredValue::Dword(0)},
      {"DisconnectSoundDat", StoredValue::Text("")},
      {"ImpulseSound", StoredValue::Dword(0)},
      {"ImpulseSoundDat", StoredValue::Text("")},
      {"PartImpulseSound", StoredValue::Dword(0)},
      {"PartImpulseSoundDat", StoredValue::Text("")},
      {"PartImpulseEndSoundDat", StoredValue::Text("")},
      {"PartImpulseSoundPeriod", StoredValue::Dword(15)},
      {"AlarmSound", StoredValue::Dword(0)},
      {"AlarmSoundDat", StoredValue::Text("")},
      {"Alarm", StoredValue::Dword(0)},
      {"AlarmAmount", StoredValue::Dword(5)},
      {"MonthlyBudget", Number(0)},
      {"StartLength", StoredValue::Dword(15)},
      {"SetCaption", StoredValue::Dword(0)},
      {"Transparency", StoredValue::Dword(100)},
      {"ImpulseCost", Number(0.2684)},
      {"CroChars", StoredValue::Dword(1)},
      {"SystemTray", StoredValue::Dword(1)},
      {"Startup", StoredValue::Dword(1)},
      {"Splash", StoredValue::Dword(1)},
      {"AlwaysOnTop", StoredValue::Dword(0)},
      {"Program1", StoredValue::Text("")}, {"Program2", StoredValue::Text("")},
      {"Program3", StoredValue::Text("")}, {"Program4", StoredValue::Text("")},
      {"Program5", StoredValue::Text("")}, {"Program6", StoredValue::Text("")},
      {"Program7", StoredValue::Text("")},
  };
  // Every default must be stored with its kind and value, and the size check rules out extra
  // values.
  for (const auto& [name, value] : expected) {
    const auto stored = store.Read(name);
    ASSERT_TRUE(stored) << name;
    EXPECT_TRUE(*stored == value) << name;
  }
  EXPECT_EQ(store.Size(), expected.size()) << "values stored beyond the defaults";

  Run& run = *run_;
  // A first run shows the window even though SystemTray is stored as 1.
  EXPECT_EQ(run.window.shownAtStart, 1);
  EXPECT_EQ(run.window.keptInTrayAtStart, 0);
  EXPECT_EQ(run.tariff.ConnectionTypes.size(), 35U);
  EXPECT_EQ(run.tariff.CurrentType, 5);
  EXPECT_EQ(run.model.typeNames, run.tariff.ConnectionTypes);
  EXPECT_DOUBLE_EQ(run.model.impulseCost, 0.2684);
  EXPECT_EQ(run.settings.ConnectSoundDat, alo);
  EXPECT_EQ(run.autostart.calls.back(), true);
  EXPECT_TRUE(run.messages.informations.empty());
  // No dial-up entries on this system: type detection is off for this run,
  // but stays on in the store.
  EXPECT_TRUE(run.model.associations.Empty());
  EXPECT_FALSE(run.settings.DetectConnectionType);
  EXPECT_FALSE(run.model.detectConnectionType);
  // FirstLoad is already false once Start has finished.
  EXPECT_FALSE(Loader().FirstLoad());
}

// CurrentType 12 and a placement are saved, then a new run reads them back: it starts in the tray,
// applies and records the same position, and leaves the tariff file as it was.
TEST_F(SettingsLoaderTest, SecondRunReadsTheStoredStateBack) {
  Start();
  run_->tariff.CurrentType = 12;
  run_->window.placement = {400, 300, 270, 150};
  Loader().SaveWindowPlacement();
  Loader().SaveLastConnection();
  const std::string fileBefore = ReadAll(tariffFile_);

  NewRun();
  Start();
  EXPECT_EQ(run_->window.shownAtStart, 0) << "SystemTray keeps the program in the tray";
  EXPECT_EQ(run_->window.keptInTrayAtStart, 1) << "the window decides how, with or without a tray";
  EXPECT_EQ(run_->tariff.CurrentType, 12);
  EXPECT_EQ(run_->window.placement, (WindowPlacement{400, 300, 270, 150}));
  EXPECT_EQ(run_->window.saved, std::make_pair(400, 300));
  EXPECT_EQ(run_->tariff.ConnectionTypes.size(), 35U);
  EXPECT_EQ(ReadAll(tariffFile_), fileBefore) << "loading does not rewrite the file";
  EXPECT_EQ(run_->view.State().Panel(DisplayLine::Connection, 0), run_->tariff.TypeName(12));
}

// The budget is a stored double; one that is negative, not a number or of
// another kind is off.
TEST_F(SettingsLoaderTest, MonthlyBudgetIsReadAsAPlainAmount) {
  // Only an eight-byte binary value is read as a budget. A negative or NaN amount, a dword and a
  // three-byte binary all read as 0, both in the settings and in the model.
  const std::pair<StoredValue, double> cases[] = {
      {Number(75.5), 75.5},
      {Number(-10), 0},
      {Number(std::numeric_limits<double>::quiet_NaN()), 0},
      {StoredValue::Dword(75), 0},
      {StoredValue::Binary({1, 2, 3}), 0},
  };
  for (const auto& [stored, budget] : cases) {
    SCOPED_TRACE(budget);
    // Each case starts a new run over the same store and overwrites MonthlyBudget before the load.
    NewRun();
    store.Write("MonthlyBudget", stored);
    Start();
    EXPECT_DOUBLE_EQ(run_->settings.MonthlyBudget, budget);
    EXPECT_DOUBLE_EQ(run_->model.monthlyBudget, budget);
  }
}

// Each sound path the settings do not name is the program's own wave file,
// where it is shipped; the flags keep their defaults.
TEST_F(SettingsLoaderTest, UnnamedSoundsAreTheShippedOnes) {
  // path points at the CounterSettings field expected to hold the shipped file.
  struct Case {
    const char* setting;
    const char* file;
    std::string CounterSettings::*path;
  };
  const Case cases[] = {
      {"ConnectSoundDat", "Alo.wav", &CounterSettings::ConnectSoundDat},
      {"DisconnectSoundDat", "Kraj.wav", &CounterSettings::DisconnectSoundDat},
      {"ImpulseSoundDat", "Impuls.wav", &CounterSettings::ImpulseSoundDat},
      {"PartImpulseSoundDat", "DioImpulsa.wav", &CounterSettings::PartImpulseSoundDat},
      {"PartImpulseEndSoundDat", "KrajImpulsa.wav", &CounterSettings::PartImpulseEndSoundDat},
      {"AlarmSoundDat", "Alarm.wav", &CounterSettings::AlarmSoundDat},
  };
  fs::create_directories(dir_ / "program/Sound");
  for (const Case& c : cases) WriteAll(dir_ / "program/Sound" / c.file, "RIFF");
  Start();
  for (const Case& c : cases) {
    EXPECT_EQ(run_->settings.*c.path, (dir_ / "program/Sound" / c.file).string()) << c.setting;
  }
  // A shipped file sets only the path; the DisconnectSound flag keeps its default of off.
  EXPECT_FALSE(run_->settings.DisconnectSound);

  // A path the settings name wins; an empty one names none.
  store.Write("DisconnectSoundDat", StoredValue::Text("/zvuk/kraj.wav"));
  // An empty stored path counts as unnamed, so the shipped Alarm.wav is used again.
  store.Write("AlarmSoundDat", StoredValue::Text(""));
  NewRun();
  Start();
  EXPECT_EQ(run_->settings.DisconnectSoundDat, "/zvuk/kraj.wav");
  EXPECT_EQ(run_->settings.AlarmSoundDat, (dir_ / "program/Sound/Alarm.wav").string());
}

// LastConnection picks the type, clamped to the types loaded; below 0 keeps
// the current choice.
TEST_F(SettingsLoaderTest, LastConnectionIsClampedToTheTypesLoaded) {
  // With the fixture's 35 types, 40 clamps to 35, 0 and 7 stay, and -1 leaves the type the file
  // starts on, 1.
  WriteAll(tariffFile_, Fixture());
  WriteBoolSetting(store, "SystemTray", true);
  for (const auto& [stored, expected] : {std::pair{40, 35}, {0, 0}, {7, 7}, {-1, 1}}) {
    WriteIntSetting(store, "LastConnection", stored);
    NewRun();
    Start();
    EXPECT_EQ(run_->tariff.CurrentType, expected) << "LastConnection " << stored;
  }
}

// The window loads the presets as a fallback before the loaders run; they
// must not choose the starting type when a tariff file exists.
TEST_F(SettingsLoaderTest, WithATariffFileTheRunStartsOnTheFirstTypeUnlessLastConnectionSays) {
  WriteAll(tariffFile_, Fixture());
  WriteBoolSetting(store, "SystemTray", true);
  // An absent LastConnection and -1 must both leave type 1, after the early loader and after the
  // full start.
  for (const std::optional<int> stored : {std::optional<int>(), std::optional<int>(-1)}) {
    if (stored) {
      WriteIntSetting(store, "LastConnection", *stored);
    } else {
      store.Remove("LastConnection");
    }
    NewRun();
    // Loads the presets first, as the window does, before any loader runs.
    LoadDefaultTariff(run_->tariff);
    Loader().LoadCoreSettings();
    EXPECT_EQ(run_->tariff.CurrentType, 1) << "after the early loader";
    Start();
    EXPECT_EQ(run_->tariff.CurrentType, 1);
  }
}

TEST_F(SettingsLoaderTest, LastConnectionNeverSelectsATypeWhoseBlockIsMissing) {
  // NumCon says 3 but only the blocks [1] and [3] are there.
  std::string file = Fixture();
  // NumCon=3 with block [2] renamed leaves two types loaded, so a stored 3 is clamped to 2.
  file = ReplaceOnce(file, "NumCon=35", "NumCon=3");
  file = ReplaceOnce(file, "\r\n[2]\r\n", "\r\n[x]\r\n");
  WriteAll(tariffFile_, file);
  WriteIntSetting(store, "LastConnection", 3);
  Start();
  EXPECT_EQ(run_->tariff.ConnectionTypes.size(), 2U);
  EXPECT_EQ(run_->tariff.CurrentType, 2);
}

// Only LoadSettings runs here: stored values are held to 10..100 (5 to 10, 150 to 100) in both the
// model and the window. When the window reports no transparency, the model says so and the window
// gets no value.
TEST_F(SettingsLoaderTest, TransparencyIsClampedAndAppliedWhenAvailable) {
  for (const auto& [stored, expected] : {std::pair{5, 10}, {150, 100}, {55, 55}}) {
    WriteIntSetting(store, "Transparency", stored);
    Loader().LoadSettings();
    EXPECT_EQ(run_->model.transparency, expected) << stored;
    EXPECT_EQ(run_->window.transparency, expected) << stored;
    EXPECT_TRUE(run_->model.transparencyAvailable);
  }
  NewRun();
  run_->window.transparencyAvailable = false;
  Loader().LoadSettings();
  EXPECT_FALSE(run_->model.transparencyAvailable);
  EXPECT_EQ(run_->window.transparency, std::nullopt);
}

TEST_F(SettingsLoaderTest, TheFilesImpulseCostWinsOverTheStoredOne) {
  // The file writes the cost with a comma while the separator is a point, and its value beats the
  // stored 1.5 in both the model and the tariff.
  WriteAll(tariffFile_, ReplaceOnce(Fixture(), "ImpulseCost=0.2684", "ImpulseCost=0,3125"));
  store.Write("ImpulseCost", Number(1.5));
  Start();
  EXPECT_DOUBLE_EQ(run_->model.impulseCost, 0.3125);
  EXPECT_DOUBLE_EQ(run_->tariff.ImpulseCost, 0.3125);
}

TEST_F(SettingsLoaderTest, CurrentTariffFileNamesTheFileReadAndWritten) {
  const std::string other = (dir_ / "moja.trf").string();
  WriteAll(other, FixtureWithAssociations(1, "Posao\r\n2\r\n3\r\n"));
  WriteTextSetting(store, "CurrentTariffFile", other);
  // A stored absolute path is used as is; with no setting, the path is default35.trf in the data
  // directory.
  EXPECT_EQ(TariffFilePath(store, dir_.string() + "/"), other);
  EXPECT_EQ(TariffFilePath(MemorySettingsStore(), "/data/"), "/data/default35.trf");
  // Windows-style and relative paths keep only their file name, placed in the data directory; one
  // ending in a backslash names no file and falls back to default35.trf.
  for (const auto& [stored, expected] :
       {std::pair{"C:\\Program Files\\Tarimetar\\moj.trf", "/data/moj.trf"},
        {"tarife/moja.trf", "/data/moja.trf"}, {"C:moj.trf", "/data/moj.trf"},
        {"C:\\Tarimetar\\", "/data/default35.trf"}}) {
    MemorySettingsStore imported;
    WriteTextSetting(imported, "CurrentTariffFile", stored);
    EXPECT_EQ(TariffFilePath(imported, "/data/"), expected) << stored;
  }

  // A run over the other file reads its association row and saves back into that file;
  // default35.trf is never created.
  NewRun(other);
  Start();
  EXPECT_EQ(run_->model.associations.EntryNames(), std::vector<std::string>{"Posao"});
  run_->model.alarm = true;
  EXPECT_EQ(Loader().SaveSettings(), SaveOutcome::Saved);
  EXPECT_FALSE(fs::exists(tariffFile_)) << "default35.trf must not be created";
  EXPECT_NE(ReadAll(other).find("Posao\r\n2\r\n3\r\n"), std::string::npos);
}

// With the file read-only, SaveSettings returns ReadOnly and changes neither the file nor any
// stored value. LoadSettings then restores the model from them without telling the user.
TEST_F(SettingsLoaderTest, AReadOnlyTariffFileSavesNothingAndTheReloadRestores) {
  Start();
  fs::permissions(tariffFile_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string fileBefore = ReadAll(tariffFile_);
  const std::size_t valuesBefore = store.Size();
  const auto alarmBefore = store.Read("Alarm");
  run_->model.alarm = true;
  run_->model.typeNames[0] = "Preimenovana";
  run_->model.associations.Append("Novi", "0", "1");

  EXPECT_EQ(Loader().SaveSettings(), SaveOutcome::ReadOnly);
  EXPECT_EQ(ReadAll(tariffFile_), fileBefore);
  EXPECT_EQ(store.Size(), valuesBefore);
  EXPECT_TRUE(*store.Read("Alarm") == *alarmBefore);

  Loader().LoadSettings();
  EXPECT_FALSE(run_->model.alarm);
  EXPECT_EQ(run_->model.typeNames[0], "Gradska veza");
  EXPECT_TRUE(run_->model.associations.Empty());
  EXPECT_TRUE(run_->messages.informations.empty()) << "the read-only file is the user's choice";
}

// A data directory that cannot hold the file: the user is told, the values
// are stored, and the presets stay in use for the run.
TEST_F(SettingsLoaderTest, AnUnwritableTariffFileIsReportedAndThePresetsStayInUse) {
  // A plain file where a directory is needed makes the path unwritable.
  WriteAll(dir_ / "not-a-directory", "");
  const std::string unwritable = (dir_ / "not-a-directory/default35.trf").string();
  NewRun(unwritable);
  Start();

  // One message names the failure and the path, the presets stay loaded, and the other values are
  // still stored.
  ASSERT_EQ(run_->messages.informations.size(), 1U);
  EXPECT_NE(run_->messages.informations[0].find("Tarife nisu spremljene"), std::string::npos);
  EXPECT_NE(run_->messages.informations[0].find(unwritable), std::string::npos);
  EXPECT_EQ(run_->tariff.ConnectionTypes.size(), 35U);
  EXPECT_EQ(run_->model.typeNames.size(), 35U);
  EXPECT_DOUBLE_EQ(run_->model.impulseCost, 0.2684);
  EXPECT_TRUE(store.Read("AlarmAmount"));
  EXPECT_EQ(run_->window.shownAtStart, 1);

  run_->model.alarm = true;
  // Saving reports TariffFailed and shows a second message.
  EXPECT_EQ(Loader().SaveSettings(), SaveOutcome::TariffFailed);
  EXPECT_EQ(run_->messages.informations.size(), 2U);
  EXPECT_TRUE(ReadBoolSetting(store, "Alarm", false)) << "the values written before stay";
}

TEST_F(SettingsLoaderTest, ATariffFileThatCannotBeReadLeavesThePresetsInUse) {
  // Reading fails, so the presets stay; saving over a directory fails, and after it exactly one
  // message has been shown.
  fs::create_directories(tariffFile_);  // there, but not a file
  Start();
  EXPECT_EQ(run_->tariff.ConnectionTypes.size(), 35U);
  EXPECT_EQ(run_->model.typeNames, run_->tariff.ConnectionTypes);
  EXPECT_EQ(Loader().SaveSettings(), SaveOutcome::TariffFailed);
  EXPECT_EQ(run_->messages.informations.size(), 1U);
}

TEST_F(SettingsLoaderTest, AssociationRowsAreReadFromTheFile) {
  WriteAll(tariffFile_, FixtureWithAssociations(2, "Posao\r\n0\r\n1\r\nIskon\r\n9\r\n12\r\n"));
  run_->entries.AddLocal("Sistemska", "014567890");
  // The rows in the file win, so the system entry is not added.
  Start();
  const AssociationList& list = run_->model.associations;
  EXPECT_EQ(list.EntryNames(), (std::vector<std::string>{"Posao", "Iskon"}));
  EXPECT_EQ(list.WorkdayTypeIndexes(), (std::vector<std::string>{"0", "9"}));
  EXPECT_EQ(list.WeekendTypeIndexes(), (std::vector<std::string>{"1", "12"}));
  EXPECT_EQ(run_->model.ConnectEntries(), list.EntryNames());
  EXPECT_TRUE(run_->settings.DetectConnectionType);
}

TEST_F(SettingsLoaderTest, WithoutAssociationsTheSystemEntriesAreAdded) {
  WriteAll(tariffFile_, Fixture());
  // With no rows in the file, the two system entries become associations in order, with the type
  // indexes below, and the Connect command is enabled.
  run_->entries.AddLocal("Posao", "01 4567 890");
  run_->entries.AddLocal("GlobalNet", "076222222");
  Start();
  const AssociationList& list = run_->model.associations;
  EXPECT_EQ(list.EntryNames(), (std::vector<std::string>{"Posao", "GlobalNet"}));
  EXPECT_EQ(list.WorkdayTypeIndexes(), (std::vector<std::string>{"0", "14"}));
  EXPECT_EQ(list.WeekendTypeIndexes(), (std::vector<std::string>{"1", "15"}));
  EXPECT_EQ(run_->view.State().Of(Command::Connect).enabled, true);
  EXPECT_TRUE(run_->settings.DetectConnectionType);
  EXPECT_TRUE(run_->model.detectConnectionType);
}

// Reading stops at a block shorter than its 50 lines: the whole blocks
// before it are loaded, the associations keep their previous rows.
TEST_F(SettingsLoaderTest, AShortBlockStopsTheLoadKeepingWhatWasRead) {
  // The file keeps blocks [1] and [2] only, and then loses its last 20 characters.
  std::string file = ReplaceOnce(Fixture(), "NumCon=35", "NumCon=2");
  file = file.substr(0, file.find("\r\n[3]\r\n")) + "\r\n";
  file = file.substr(0, file.size() - 20) + "\r\n";  // cut block [2] short
  WriteAll(tariffFile_, file);
  run_->model.associations.Append("Prije", "0", "1");
  Start();
  // Only type 1 is loaded, and the association added before Start survives.
  EXPECT_EQ(run_->tariff.ConnectionTypes, std::vector<std::string>{"Gradska veza"});
  EXPECT_EQ(run_->model.typeNames, run_->tariff.ConnectionTypes);
  EXPECT_EQ(run_->model.associations.EntryNames(), std::vector<std::string>{"Prije"});
  EXPECT_FALSE(Loader().FirstLoad());
}

// An off-screen position with a width of 300 is pulled to 858,641 on the first load, and that
// position is written back.
TEST_F(SettingsLoaderTest, WindowPlacementIsPulledOnScreenOnTheFirstLoadOnly) {
  WriteAll(tariffFile_, Fixture());
  WriteIntSetting(store, "WindowPosX", 2000);
  WriteIntSetting(store, "WindowPosY", 1000);
  WriteIntSetting(store, "WindowWidth", 300);
  Start();
  EXPECT_EQ(run_->window.placement, (WindowPlacement{858, 641, 300, 166}));
  EXPECT_EQ(run_->window.saved, std::make_pair(858, 641));

  run_->window.placement = {5, 6, 250, 166};
  // A later load keeps the window where it is.
  Loader().LoadSettings();  // after the options dialog
  EXPECT_EQ(run_->window.placement, (WindowPlacement{5, 6, 250, 166}));

  // With WindowPos off, no placement is applied at all.
  WriteBoolSetting(store, "WindowPos", false);
  NewRun();
  Start();
  EXPECT_EQ(run_->window.placements, 0);
}

// The stored detection flags and what the load must produce: manual mode, whether Start is
// enabled, whether the dial-up poll timer runs, and the status line.
struct DetectionCase {
  bool tapi;
  bool dialUp;
  bool typeDetection;
  bool manualMode;
  bool startEnabled;
  bool dialupTimer;
  const char* status;
};

class SettingsLoaderDetectionTest : public SettingsLoaderTest,
                                    public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(SettingsLoaderDetectionTest, DetectionSettingsChooseTheMode) {
  const DetectionCase c = GetParam();
  WriteAll(tariffFile_, Fixture());
  WriteBoolSetting(store, "DetectTapi", c.tapi);
  WriteBoolSetting(store, "DetectDialUp", c.dialUp);
  WriteBoolSetting(store, "DetectConnectionType", c.typeDetection);
  Start();
  EXPECT_EQ(run_->flags.manualMode, c.manualMode);
  EXPECT_EQ(run_->view.State().Of(Command::Start).enabled, c.startEnabled);
  EXPECT_EQ(run_->scheduler.IsEnabled(TimerId::DialUpPoll), c.dialupTimer);
  // Telephony is opened exactly when TAPI detection is on.
  EXPECT_EQ(run_->telephony.open, c.tapi);
  EXPECT_EQ(run_->view.State().statusLine, c.status);
  EXPECT_EQ(run_->model.detectTapi, c.tapi);
  EXPECT_EQ(run_->model.detectDialUp, c.dialUp);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SettingsLoaderDetectionTest,
    ::testing::Values(
        DetectionCase{false, true, true, false, false, true, "Automatski čekam poziv (DialUp)"},
        DetectionCase{true, false, false, false, false, false, "Automatski čekam poziv (TAPI)"},
        DetectionCase{false, false, false, true, true, false, "Pritisnite Start za početak"},
        // Type detection alone keeps the watcher running in manual mode.
        DetectionCase{false, false, true, true, true, true, "Pritisnite Start za početak"}));

// While counting, LoadSettings keeps the alarm amount and start length and does not open
// telephony, yet SetCaption still takes its stored value, off.
TEST_F(SettingsLoaderTest, WhileCountingTheCountsValuesStay) {
  Start();
  run_->flags.counting = true;
  run_->settings.SetCaption = true;
  WriteIntSetting(store, "AlarmAmount", 50);
  WriteIntSetting(store, "StartLength", 30);
  WriteBoolSetting(store, "DetectTapi", true);
  Loader().LoadSettings();
  EXPECT_EQ(run_->settings.AlarmAmount, 5);
  EXPECT_EQ(run_->settings.StartLength, 15);
  EXPECT_EQ(run_->telephony.opens, 0);
  EXPECT_FALSE(run_->settings.SetCaption);
}

TEST_F(SettingsLoaderTest, WhatTheModelHoldsIsSavedAndReadBack) {
  Start();
  OptionsViewModel& model = run_->model;
  model.alarm = true;
  // A refused whole number leaves the field as it was, 15.
  EXPECT_TRUE(AssignWholeNumber("7", model.alarmAmount));
  EXPECT_FALSE(AssignWholeNumber("abc", model.partImpulsePeriod));  // not a number: kept
  model.transparency = 50;
  model.runAtStartup = false;
  model.startInTray = false;
  model.alarmSound = {true, "/zvuk/alarm.wav"};
  model.programs[2] = "/usr/bin/firefox";
  // The comma decimal is accepted although the separator is a point; saving keeps 0.35.
  EXPECT_TRUE(AssignDecimal("0,35", model.impulseCost));
  model.associations.Append("Posao", "2", "3");
  ASSERT_EQ(Loader().SaveSettings(), SaveOutcome::Saved);
  EXPECT_DOUBLE_EQ(model.impulseCost, 0.35);

  NewRun();
  Start();
  const OptionsViewModel& loaded = run_->model;
  EXPECT_TRUE(loaded.alarm);
  EXPECT_TRUE(run_->settings.Alarm);
  EXPECT_EQ(run_->settings.AlarmAmount, 7);
  EXPECT_EQ(loaded.partImpulsePeriod, 15);
  EXPECT_EQ(loaded.transparency, 50);
  // The new run's autostart fake records one call, turning autostart off; with startInTray false,
  // the window is shown.
  EXPECT_EQ(run_->autostart.calls, std::vector<bool>{false});
  EXPECT_EQ(run_->window.shownAtStart, 1);
  EXPECT_EQ(run_->settings.AlarmSoundDat, "/zvuk/alarm.wav");
  EXPECT_EQ(FileNamePart(loaded.alarmSound.path), "alarm.wav");
  EXPECT_EQ(loaded.programs[2], "/usr/bin/firefox");
  EXPECT_DOUBLE_EQ(loaded.impulseCost, 0.35);
  EXPECT_EQ(loaded.associations.EntryNames(), std::vector<std::string>{"Posao"});
  // The cost is stored as the eight-byte double 0.35.
  EXPECT_TRUE(*store.Read("ImpulseCost") == Number(0.35));
}

}  // namespace
}  // namespace tarimetar
