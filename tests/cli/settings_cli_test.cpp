// Runs the real tarimetar-cli (path in TARIMETAR_CLI) with its settings and
// data directories in a temporary directory: import-reg, and charge with a
// tariff file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "storage/atomic_file.h"
#include "domain/settings.h"
#include "platform/linux/registry_file_store.h"
#include "tests/support/run_cli.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

using RunResult = testing::CliRun;

// Each test gets a directory named by the process id, cleared first in case a previous run left
// it; XDG_CONFIG_HOME and TARIMETAR_HOME are set in this process to point into it.
class SettingsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("settings_cli_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("TARIMETAR_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }

  RunResult Run(const std::vector<std::string>& args) const { return testing::RunCli(args); }

  // The stream is a temporary, so the file is closed and flushed before the path is returned; an
  // existing file is truncated.
  std::string Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return (root_ / name).string();
  }

  // Reads the settings file at config/Tarimetar/registry.reg under the XDG_CONFIG_HOME set in
  // SetUp.
  RegistryFileStore Store() const {
    return RegistryFileStore((root_ / "config/Tarimetar/registry.reg").string());
  }

  fs::path root_;
};

// Writes the FF FE byte order mark, then each UTF-16 unit low byte first; units are copied as they
// are, so surrogate pairs pass through unchanged.
std::string Utf16LeWithBom(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST_F(SettingsCliTest, ImportsARegedit4ExportAndReportsBadLinesByNumber) {
  const std::string file = Write("stari.reg",
                                 "REGEDIT4\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\r\n"
                                 "\"WindowPosX\"=dword:00000078\r\n"
                                 "\"WindowPosY\"=dword:zz\r\n"
                                 "\"Program1\"=\"C:\\\\Programi\\\\Me\xF0u.exe\"\r\n"
                                 "\"ImpulseCost\"=hex:1b,2f,dd,24,06,81,d1,3f\r\n"
                                 "\"Lista\"=hex(7):41,00,00,00\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Drugi]\r\n"
                                 "\"Tudje\"=dword:00000001\r\n");
  const RunResult result = Run({"import-reg", file});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Bad lines are reported and skipped without failing the import: it exits 0 because other values
  // were imported.
  EXPECT_NE(result.err.find("line 5: bad dword value"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("line 8: unsupported value kind hex(7)"), std::string::npos) << result.err;
  // dword 00000078 is hexadecimal, 120.
  EXPECT_NE(result.err.find("imported \"WindowPosX\" (dword) = 120"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("line 11: skipped \"Tudje\""), std::string::npos) << result.err;
  // The skipped path is echoed with its doubled backslashes undone and the Windows-1250 byte shown
  // in UTF-8.
  EXPECT_NE(result.err.find("line 6: skipped \"Program1\" = \"C:\\Programi\\Među.exe\""), std::string::npos)
      << result.err;
  // Only WindowPosX and ImpulseCost count as imported; skipped and bad lines do not.
  EXPECT_NE(result.out.find("imported 2 values"), std::string::npos) << result.out;

  const RegistryFileStore store = Store();
  // 80 is a default that must not come back, since WindowPosX was imported.
  EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 80), 120);
  EXPECT_FALSE(SettingExists(store, "Program1"));
  EXPECT_EQ(store.Read("ImpulseCost")->bytes.size(), 8U);
  EXPECT_FALSE(SettingExists(store, "WindowPosY"));
  EXPECT_FALSE(SettingExists(store, "Tudje"));
}

TEST_F(SettingsCliTest, ImportsAUtf16Version5ExportOverExistingValues) {
  // Stored values stay unless the import names them: AlarmAmount goes from 5 to 0x0a = 10,
  // StartLength stays 15.
  RegistryFileStore before = Store();
  ASSERT_TRUE(
      before.Apply({{"AlarmAmount", StoredValue::Dword(5)}, {"StartLength", StoredValue::Dword(15)}}));
  const std::string file =
      Write("novi.reg", Utf16LeWithBom(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                       u"[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\r\n"
                                       u"\"AlarmAmount\"=dword:0000000a\r\n"
                                       u"\"Splash\"=dword:00000000\r\n"
                                       u"\"MailProgram\"=\"Pošta\"\r\n"));
  const RunResult result = Run({"import-reg", file});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const RegistryFileStore store = Store();
  EXPECT_EQ(ReadIntSetting(store, "AlarmAmount", 0), 10);
  EXPECT_EQ(ReadIntSetting(store, "StartLength", 0), 15);
  // dword 0 reads as false; the default true would show that the value is missing.
  EXPECT_FALSE(ReadBoolSetting(store, "Splash", true));
  // The UTF-16 text arrives stored as UTF-8.
  EXPECT_EQ(ReadTextSetting(store, "MailProgram", ""), "Pošta");
}

// An export written on Windows: every value that holds a path is mapped to
// what this machine has, or skipped, and reported. The tool runs from a copy
// in a program directory of the test, with its own Lng/ and Sound/.
TEST_F(SettingsCliTest, WindowsPathsAreMappedToThisMachineOrSkipped) {
  // A copy of the tool in its own directory, with Lng/english.lng and Sound/Alo.wav, so paths into
  // the program directory can map to real files.
  const fs::path program = root_ / "program";
  fs::create_directories(program / "Lng");
  fs::create_directories(program / "Sound");
  fs::create_directories(root_ / "data");
  fs::copy_file(std::getenv("TARIMETAR_CLI"), program / "tarimetar-cli");
  Write("program/Lng/english.lng", "[Texts]\n");
  Write("program/Sound/Alo.wav", "RIFF");
  const std::string ownSound = Write("zvuk.wav", "RIFF");
  const std::string file = Write(
      "windows.reg",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\r\n"
      "\"CurrentTariffFile\"=\"C:\\\\Program Files\\\\Tarimetar\\\\moj.trf\"\r\n"      // line 4
      "\"LanguageDir\"=\"C:\\\\Program Files\\\\Tarimetar\\\\Lng\\\\\"\r\n"       // line 5
      "\"LanguageFile\"=\"C:\\\\Program Files\\\\Tarimetar\\\\Lng\\\\English.LNG\"\r\n"  // line 6
      "\"StatLanguageFile\"=\"C:\\\\Tarimetar\\\\Lng\\\\klingon.lng\"\r\n"            // line 7
      "\"ConnectSoundDat\"=\"C:\\\\Tarimetar\\\\Sound\\\\ALO.WAV\"\r\n"               // line 8
      "\"AlarmSoundDat\"=\"C:\\\\WINDOWS\\\\Media\\\\ding.wav\"\r\n"                  // line 9
      "\"ImpulseSoundDat\"=\"" + ownSound + "\"\r\n"                                        // line 10
      "\"Program1\"=\"C:\\\\Programi\\\\posta.exe\"\r\n"                                 // line 11
      "\"Program2\"=\"\"\r\n");                                                            // line 12
  // TARIMETAR_CLI points at the copy only for this run and is restored after it.
  const std::string builtTool = std::getenv("TARIMETAR_CLI");
  ::setenv("TARIMETAR_CLI", (program / "tarimetar-cli").c_str(), 1);
  const RunResult result = Run({"import-reg", file});
  ::setenv("TARIMETAR_CLI", builtTool.c_str(), 1);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::string programDir = program.string() + "/";
  const std::string dataDir = (root_ / "data").string() + "/";
  struct Expected {
    const char* name;
    std::optional<std::string> stored;  // nothing: skipped
    const char* report;                 // in the report, or null when imported as it is
  };
  // LanguageFile and ConnectSoundDat find their files despite different case (English.LNG,
  // ALO.WAV); klingon.lng has no file and is skipped; the system sound maps to the empty string; a
  // path already on this machine and an empty value are imported as they are and not reported.
  // Seven of the nine values are stored.
  const Expected expected[] = {
      {"CurrentTariffFile", dataDir + "moj.trf", "line 4: mapped \"CurrentTariffFile\""},
      {"LanguageDir", programDir + "Lng/", "line 5: mapped \"LanguageDir\""},
      {"LanguageFile", programDir + "Lng/english.lng", "line 6: mapped \"LanguageFile\""},
      {"StatLanguageFile", std::nullopt, "line 7: skipped \"StatLanguageFile\""},
      {"ConnectSoundDat", programDir + "Sound/Alo.wav", "line 8: mapped \"ConnectSoundDat\""},
      {"AlarmSoundDat", "", "line 9: mapped \"AlarmSoundDat\""},
      {"ImpulseSoundDat", ownSound, nullptr},
      {"Program1", std::nullopt, "line 11: skipped \"Program1\""},
      {"Program2", "", nullptr},
  };
  const RegistryFileStore store = Store();
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const std::optional<StoredValue> stored = store.Read(e.name);
    ASSERT_EQ(stored.has_value(), e.stored.has_value());
    if (stored) {
      EXPECT_EQ(stored->text, *e.stored);
    }
    // A value imported as it is must not appear in the report, so its quoted name followed by " =
    // " must be absent.
    const std::string report = e.report ? e.report : "\"" + std::string(e.name) + "\" = ";
    EXPECT_EQ(result.err.find(report) != std::string::npos, e.report != nullptr) << result.err;
  }
  // The tariff path is mapped into the data directory, and the user is told to copy the file
  // there.
  EXPECT_NE(result.err.find("copy moj.trf into the data directory"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("imported 7 values"), std::string::npos) << result.out;
}

TEST_F(SettingsCliTest, UnreadableOrEmptyExportsImportNothing) {
  // An export that cannot be read, or a missing argument, exits with 2.
  EXPECT_EQ(Run({"import-reg", (root_ / "nema.reg").string()}).exitCode, 2);
  EXPECT_EQ(Run({"import-reg"}).exitCode, 2);
  const RunResult onlyBad =
      Run({"import-reg",
           Write("los.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n\"X\"=dword:\n")});
  // An export with no good value exits with 1 and writes no settings file at all.
  EXPECT_EQ(onlyBad.exitCode, 1);
  EXPECT_NE(onlyBad.err.find("line 3: bad dword value"), std::string::npos) << onlyBad.err;
  EXPECT_FALSE(fs::exists(root_ / "config/Tarimetar/registry.reg"));
}

// Each file that cannot be read is named with what is wrong with it.
TEST_F(SettingsCliTest, AnExportThatCannotBeReadSaysWhy) {
  // 64 MiB plus one byte; resize_file extends the file without writing its contents.
  const std::string big = Write("veliki.reg", "REGEDIT4\n");
  fs::resize_file(big, (64U << 20U) + 1);
  struct Case {
    std::string file;
    std::string why;
  };
  const Case cases[] = {
      {big, "too large to read: " + big},
      {(root_ / "nema.reg").string(), "No such file or directory"},
      {root_.string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult run = Run({"import-reg", c.file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    // On glibc strerror(0) reads "Success", so its absence shows each message names a real cause.
    EXPECT_EQ(run.err.find("Success"), std::string::npos) << run.err;
  }
}

// A settings file that cannot be read is moved aside, never overwritten
// with only the imported values.
TEST_F(SettingsCliTest, ImportKeepsASettingsFileThatCannotBeRead) {
  // The existing settings file is one byte over the same 64 MiB size.
  const fs::path store = root_ / "config/Tarimetar/registry.reg";
  fs::create_directories(store.parent_path());
  std::ofstream(store, std::ios::binary) << "REGEDIT4\n";
  fs::resize_file(store, (64U << 20U) + 1);
  const RunResult run = Run({"import-reg", Write("stari.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\"
                                                              "Tarimetar\\Options]\n\"Alarm\"=dword:1\n")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The unreadable file is renamed with the prefix registry.reg.damaged- and a suffix, and the
  // import writes a new one.
  EXPECT_NE(run.err.find("registry.reg.damaged-"), std::string::npos) << run.err;
  std::size_t kept = 0;
  for (const auto& entry : fs::directory_iterator(store.parent_path())) {
    // The suffix varies, so the kept file is found by prefix and its size checked against the
    // original.
    if (entry.path().filename().string().starts_with("registry.reg.damaged-")) kept = fs::file_size(entry);
  }
  EXPECT_EQ(kept, (64U << 20U) + 1);
  EXPECT_EQ(ReadIntSetting(Store(), "Alarm", 0), 1);
}

// Two types, the second 30 s impulses at 0.1, in Windows-1250 with CR LF and
// the given decimal separator.
std::string TwoTypeTariff(char separator) {
  // ImpulseCost and the prices use the given separator; each type block is its number in brackets,
  // its name, then 24 hourly pairs of impulse length and price.
  std::string text = "[Defaults]\r\nImpulseCost=0" + std::string(1, separator) + "3\r\nNumCon=2\r\n";
  const auto block = [&](int number, const std::string& name, const std::string& length,
                         const std::string& price) {
    text += "\r\n[" + std::to_string(number) + "]\r\n" + name + "\r\n";
    for (int h = 0; h < 24; ++h) text += length + "\r\n" + price + "\r\n";
  };
  // The name is written in Windows-1250; the tool must match it against the UTF-8 "Međugradska"
  // given with --type.
  block(1, "Me\xF0ugradska", "60", std::string("0") + separator + "25");
  block(2, "Brza veza", "30", std::string("0") + separator + "1");
  return text + "\r\n[Associations]\r\nNumAssociations=0\r\n\r\n";
}

TEST_F(SettingsCliTest, ChargeReadsTypesFromATariffFileWithEitherSeparator) {
  // Both separators must give the same charges.
  for (char separator : {',', '.'}) {
    const std::string file = Write("tarifa.trf", TwoTypeTariff(separator));
    // 90 s in 30 s impulses at 0.1: the third impulse ends exactly at 10:01:30, which starts a
    // fourth, so 4 impulses and 0.40.
    const RunResult byIndex = Run({"charge", "--tariff", file, "--type-index", "2", "--start",
                                   "2026-12-14T10:00:00", "--end", "2026-12-14T10:01:30"});
    EXPECT_EQ(byIndex.exitCode, 0) << byIndex.err;
    EXPECT_NE(byIndex.out.find("impulses: 4\n"), std::string::npos) << byIndex.out;
    EXPECT_NE(byIndex.out.find("cost_rounded: 0.40\n"), std::string::npos) << byIndex.out;

    // 90 s in 60 s impulses at 0.25: impulses start at 0 s and 60 s, so 2 impulses and 0.50.
    const RunResult byName = Run({"charge", "--tariff", file, "--type", "Međugradska", "--start",
                                  "2026-12-14T10:00:00", "--end", "2026-12-14T10:01:30"});
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_NE(byName.out.find("cost_rounded: 0.50\n"), std::string::npos) << byName.out;
  }
}

// A length that is not a number fails the charge with a message, instead of
// being read as another number ("-180" once counted as 0.180 s).
TEST_F(SettingsCliTest, ChargeFailsOnATariffEntryThatIsNotANumber) {
  std::string text = TwoTypeTariff('.');
  // Each must be refused as a length: a sign, an exponent, a hex prefix and a leading space.
  for (const char* bad : {"-180", "1e308", "0x10", " 30"}) {
    SCOPED_TRACE(bad);
    std::string tariff = text;
    // Every 30 s length of type 2 stands on its own line between CR LF pairs; each one is replaced
    // and the search resumes just after it.
    for (std::size_t at = tariff.find("\r\n30\r\n"); at != std::string::npos;
         at = tariff.find("\r\n30\r\n", at + 1)) {
      tariff.replace(at + 2, 2, bad);
    }
    const RunResult run = Run({"charge", "--tariff", Write("tarifa.trf", tariff), "--type-index", "2",
                               "--start", "2026-12-14T10:00:00", "--end", "2026-12-14T10:00:40"});
    // Exit 1, the status of a failed charge, not the 2 given below to a file that cannot serve as
    // a tariff.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("cannot compute the charge: a tariff entry is not a number"), std::string::npos)
        << run.err;
  }
}

TEST_F(SettingsCliTest, ChargeRejectsABadTypeChoiceOrTariffFile) {
  const std::string file = Write("tarifa.trf", TwoTypeTariff(','));
  const std::vector<std::string> times{"--start", "2026-12-14T10:00:00", "--end", "2026-12-14T10:01:00"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "charge");
    args.insert(args.end(), times.begin(), times.end());
    return Run(args);
  };
  // With two types, index 3 and index 0 are out of range, and giving --type-index and --type
  // together, or neither, is refused too.
  EXPECT_EQ(run({"--tariff", file, "--type-index", "3"}).exitCode, 2);
  EXPECT_EQ(run({"--tariff", file, "--type-index", "0"}).exitCode, 2);
  EXPECT_EQ(run({"--tariff", file, "--type-index", "1", "--type", "Brza veza"}).exitCode, 2);
  EXPECT_EQ(run({"--tariff", file}).exitCode, 2);
  // A missing tariff file and a file without tariff sections both exit with 2.
  EXPECT_EQ(run({"--tariff", (root_ / "nema.trf").string(), "--type-index", "1"}).exitCode, 2);
  EXPECT_EQ(run({"--tariff", Write("prazna.trf", "nista\r\n"), "--type-index", "1"}).exitCode, 2);
  // Without a tariff file the index counts the built-in types.
  EXPECT_EQ(run({"--type-index", "35"}).exitCode, 0);
}

}  // namespace
}  // namespace tarimetar
