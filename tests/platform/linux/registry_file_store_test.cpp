/*
 * Exercises RegistryFileStore, which keeps the settings in a REGEDIT4-style text file, inside a
 * temporary directory named after the process id. Values go in and out either through the typed
 * setting helpers or directly as StoredValue, and the saved file is checked by parsing it back
 * with ParseRegistryExport. The tests cover kind checks, unrelated keys that must survive a save,
 * another writer's saves, torn, garbage, unreadable or oversized files that a save moves aside as
 * registry.reg.damaged-* copies, failed saves, and two processes saving at once.
 */
#include "platform/linux/registry_file_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "storage/atomic_file.h"
#include "domain/settings.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

// Header for hand-written files; the entries placed after it land in the options key the store
// reads.
constexpr const char* kHeader = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n";

class RegistryFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid in the name keeps concurrent test processes apart, and anything left by an earlier
    // run is removed first.
    dir_ = fs::temp_directory_path() / ("registry_store_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Missing directories on the way are created by the first save.
    storeDir_ = dir_ / "config" / "Tarimetar";
    path_ = (storeDir_ / "registry.reg").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Creates the store directory first, since SetUp leaves it absent.
  void WriteFile(std::string_view bytes) const {
    fs::create_directories(storeDir_);
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  std::string FileText() const { return ReadFileBytes(path_).value_or(""); }
  // Collects the copies a save has set aside; the text after the dash is not checked.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(storeDir_)) {
      if (entry.path().filename().string().starts_with("registry.reg.damaged-"))
        copies.push_back(entry.path());
    }
    return copies;
  }

  fs::path dir_;
  fs::path storeDir_;
  std::string path_;
};

TEST_F(RegistryFileStoreTest, ValuesKeepTheirKindsAcrossInstances) {
  {
    RegistryFileStore store(path_);
    // Each write goes through a first store instance, so the second instance must read them back
    // from the file alone.
    WriteIntSetting(store, "WindowPosX", -5);
    WriteBoolSetting(store, "Alarm", true);
    WriteTextSetting(store, "ConnectSoundDat", "/usr/share/zvuk \"alo\".wav");
    WriteFloatSetting(store, "ImpulseCost", 0.2684);
  }
  const RegistryFileStore store(path_);
  EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 80), -5);
  EXPECT_TRUE(ReadBoolSetting(store, "Alarm", false));
  EXPECT_EQ(ReadTextSetting(store, "ConnectSoundDat", ""), "/usr/share/zvuk \"alo\".wav");
  const auto cost = store.Read("ImpulseCost");
  ASSERT_TRUE(cost.has_value());
  // A float is stored as 8 bytes of binary data rather than as text or a dword.
  EXPECT_EQ(cost->kind, StoredValue::Kind::Binary);
  EXPECT_EQ(cost->bytes.size(), 8U);
  // Names match regardless of letter case.
  EXPECT_TRUE(SettingExists(store, "windowposx"));
  // -5 is written as its 32-bit two's complement, fffffffb.
  EXPECT_NE(FileText().find("\"WindowPosX\"=dword:fffffffb\n"), std::string::npos);
}

TEST_F(RegistryFileStoreTest, ValueOfTheWrongKindReadsAsTheDefault) {
  WriteFile(std::string(kHeader) +
            "\"WindowPosX\"=\"120\"\n"
            "\"SystemTray\"=hex:01\n"
            "\"CurrentTariffFile\"=dword:00000001\n"
            "\"LanguageFile\"=\"\"\n");
  const RegistryFileStore store(path_);
  // Each value exists but is of another kind than asked for, so the default comes back; an empty
  // text also yields the default, though SettingExists still sees the value.
  EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 80), 80);
  EXPECT_FALSE(ReadBoolSetting(store, "SystemTray", false));
  EXPECT_EQ(ReadTextSetting(store, "CurrentTariffFile", "default35.trf"), "default35.trf");
  EXPECT_EQ(ReadTextSetting(store, "LanguageFile", "croatian.lng"), "croatian.lng");
  EXPECT_TRUE(SettingExists(store, "WindowPosX"));
}

TEST_F(RegistryFileStoreTest, OtherKeysAndValuesSurviveASave) {
  WriteFile(std::string(kHeader) +
            "\"StatWindowPosX\"=dword:00000010\n\n[HKEY_CURRENT_USER\\Other]\n\"Keep\"=\"me\"\n");
  RegistryFileStore store(path_);
  WriteIntSetting(store, "WindowPosY", 3);
  // The removal is saved too, and neither the foreign key nor a sound file leads to a damaged
  // copy.
  store.Remove("StatWindowPosX");
  const RegistryExport saved = ParseRegistryExport(FileText());
  EXPECT_TRUE(saved.badLines.empty());
  EXPECT_NE(FindRegistryEntry(saved.entries, "HKEY_CURRENT_USER\\Other", "Keep"), nullptr);
  EXPECT_EQ(FindRegistryEntry(saved.entries, kOptionsKey, "StatWindowPosX"), nullptr);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(RegistryFileStoreTest, ChangesByAnotherWriterAreSeen) {
  const RegistryFileStore reader(path_);
  EXPECT_FALSE(reader.Read("Transparency").has_value());
  RegistryFileStore writer(path_);
  for (std::uint32_t value : {50U, 60U}) {
    writer.Write("Transparency", StoredValue::Dword(value));
    // The reader, built before the file existed, sees each save at once and sees the value vanish
    // when the file is deleted.
    EXPECT_EQ(reader.Read("Transparency")->dword, value);
  }
  fs::remove(path_);
  EXPECT_FALSE(reader.Read("Transparency").has_value());
}

// A file cut off in the middle of a save: what precedes the cut is read,
// and the next save keeps the damaged file aside instead of dropping it.
TEST_F(RegistryFileStoreTest, TornFileIsReadAsFarAsItGoesAndKeptAside) {
  // The last line stops inside a quoted string, so only WindowPosX is readable.
  const std::string torn =
      std::string(kHeader) + "\"WindowPosX\"=dword:00000064\n\"ConnectSoundDat\"=\"/zvuk/al";
  WriteFile(torn);
  RegistryFileStore store(path_);
  EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 80), 100);
  EXPECT_EQ(ReadTextSetting(store, "ConnectSoundDat", "default"), "default");

  WriteIntSetting(store, "WindowPosY", 7);
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(ReadFileBytes(copies[0].string()), torn);
  const RegistryExport saved = ParseRegistryExport(FileText());
  EXPECT_TRUE(saved.badLines.empty());
  // WindowPosX from the readable part plus the new WindowPosY.
  EXPECT_EQ(saved.entries.size(), 2U);

  WriteIntSetting(store, "WindowPosY", 8);  // the file is sound now: no second copy
  EXPECT_EQ(DamagedCopies().size(), 1U);
}

TEST_F(RegistryFileStoreTest, GarbageReadsAsEmptyAndIsKeptAside) {
  // The length is passed so the string keeps its leading NUL byte.
  const std::string garbage("\x00\x01\xFF binary junk\n", 16);
  WriteFile(garbage);
  RegistryFileStore store(path_);
  EXPECT_FALSE(store.Read("WindowPosX").has_value());
  WriteIntSetting(store, "WindowPosX", 1);
  ASSERT_EQ(DamagedCopies().size(), 1U);
  EXPECT_EQ(ReadFileBytes(DamagedCopies()[0].string()), garbage);
  EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 0), 1);
}

// A file that cannot be read is never replaced by one holding only the new
// values: the save moves it aside whole and says so.
TEST_F(RegistryFileStoreTest, UnreadableFileIsMovedAsideBeforeASave) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"over 64 MiB", [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << kHeader << "\"WindowPosX\"=dword:00000064\n";
         // One byte past 64 MiB, so the otherwise valid content is not read at all.
         fs::resize_file(path, (64U << 20U) + 1);
       }},
      {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"no read permission", [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << kHeader << "\"WindowPosX\"=dword:00000064\n";
         fs::permissions(path, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string_view(c.name) == "no read permission" && ::geteuid() == 0) continue;  // root reads all
    // Each case starts from an empty store directory.
    fs::remove_all(storeDir_);
    fs::create_directories(storeDir_);
    c.make(path_);
    struct stat before {};
    // lstat examines the pipe itself instead of opening it.
    ASSERT_EQ(::lstat(path_.c_str(), &before), 0);
    RegistryFileStore store(path_);
    std::vector<std::string> notices;
    store.SetNoticeHandler([&](const std::string& notice) { notices.push_back(notice); });
    EXPECT_EQ(ReadIntSetting(store, "WindowPosX", 80), 80);

    EXPECT_TRUE(store.Apply({{"WindowPosY", StoredValue::Dword(7)}}));
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1U);
    struct stat aside {};
    ASSERT_EQ(::lstat(copies[0].c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino);  // the very file, untouched
    EXPECT_EQ(aside.st_size, before.st_size);
    // Exactly one notice is raised, and it names the copy.
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find(copies[0].filename().string()), std::string::npos) << notices[0];
    EXPECT_EQ(ReadIntSetting(store, "WindowPosY", 0), 7);
    // The new file holds only WindowPosY; nothing of the unreadable file is carried over.
    EXPECT_EQ(ParseRegistryExport(FileText()).entries.size(), 1U);
  }
}

// Thousands of values load and save in one pass each: every value survives
// a save in its place, repeats and letter case included.
TEST_F(RegistryFileStoreTest, FiftyThousandValuesRoundTripInOrder) {
  constexpr int kValues = 50000;
  std::string text = kHeader;
  // 50000 lines of Value0 to Value49999, followed by a repeat of Value7 in other letter case.
  for (int i = 0; i < kValues; ++i) {
    text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\n";
  }
  text += "\"VALUE7\"=\"last one wins\"\n";
  WriteFile(text);
  RegistryFileStore store(path_);
  // The later VALUE7 line wins over the earlier dword.
  EXPECT_EQ(ReadTextSetting(store, "value7", ""), "last one wins");
  ASSERT_TRUE(store.Apply({{"Value3", std::nullopt}, {"Novi", StoredValue::Text("x")}}));

  const RegistryExport saved = ParseRegistryExport(FileText());
  EXPECT_TRUE(saved.badLines.empty());
  // 50001 lines collapse to 50000 entries because the repeat merges into Value7; dropping Value3
  // and adding Novi keeps that count. Value7 keeps its place, now at index 6, holding the last
  // value.
  ASSERT_EQ(saved.entries.size(), static_cast<std::size_t>(kValues));
  EXPECT_EQ(saved.entries[3].name, "Value4");
  EXPECT_EQ(saved.entries[6].value.text, "last one wins");
  EXPECT_EQ(saved.entries[kValues - 2].name, "Value" + std::to_string(kValues - 1));
  // 10000000 + 49999 = 10049999 was written after dword:, whose digits read as hexadecimal, giving
  // 0x10049999.
  EXPECT_EQ(saved.entries[kValues - 2].value.dword, 0x10049999U);  // written as hex digits
  EXPECT_EQ(saved.entries.back().name, "Novi");
}

TEST_F(RegistryFileStoreTest, FailedSaveIsReportedByApply) {
  // A regular file where a directory is needed makes the save fail.
  std::ofstream(dir_ / "file") << "x";
  RegistryFileStore store((dir_ / "file" / "registry.reg").string());
  EXPECT_FALSE(store.Apply({{"WindowPosX", StoredValue::Dword(1)}}));
  store.Write("WindowPosX", StoredValue::Dword(1));  // swallowed
  // The failed write is not kept in memory either.
  EXPECT_FALSE(store.Read("WindowPosX").has_value());
}

// Two processes saving at the same time, each value in its own save: no
// value of either is lost.
TEST_F(RegistryFileStoreTest, TwoProcessesSavingAtOnceLoseNothing) {
  constexpr int kValuesEach = 100;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child saves its own 100 values and leaves through _exit, skipping gtest's teardown and
    // the fixture's cleanup; its exit status says whether every Apply succeeded.
    if (pid == 0) {
      RegistryFileStore store(path_);
      bool ok = true;
      for (int i = 0; i < kValuesEach; ++i) {
        // Apply is evaluated before ok, so every save still runs after one fails.
        ok = store.Apply({{"P" + std::to_string(process) + "V" + std::to_string(i),
                           StoredValue::Dword(static_cast<std::uint32_t>(i))}}) &&
             ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RegistryFileStore store(path_);
  int found = 0;
  for (int process = 0; process < 2; ++process) {
    for (int i = 0; i < kValuesEach; ++i) {
      const auto value = store.Read("P" + std::to_string(process) + "V" + std::to_string(i));
      if (value && value->dword == static_cast<std::uint32_t>(i)) ++found;
    }
  }
  // All 200 values survive, so neither process's save overwrote the other's.
  EXPECT_EQ(found, 2 * kValuesEach);
  EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
}  // namespace tarimetar
