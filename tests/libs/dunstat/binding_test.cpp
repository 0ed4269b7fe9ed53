// The counter's binding of libdunstat.so: all seven entry points or none,
// from the program directory only, with the fallbacks when unbound.
#include "platform/linux/dunstat_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

// Throws on an unset or empty variable so a test fails loudly instead of copying from an empty
// path.
std::string EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

// A temporary program directory; each copy of a library in it is a new file,
// so each test binds an instance of its own.
class ProgramDir {
 public:
  ProgramDir() {
    std::string pattern = (fs::temp_directory_path() / "tarimetar-program-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created directory.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ProgramDir() {
    std::error_code error;
    // The error_code overload keeps the destructor from throwing if removal fails.
    fs::remove_all(path_, error);
  }
  // Not copyable, so the directory is removed exactly once.
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  ProgramDir& With(const char* libraryVariable) {
    // copy_file with default options fails if the target exists, so each directory takes one
    // library.
    fs::copy_file(EnvPath(libraryVariable), path_ / "libdunstat.so");
    return *this;
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

void ExpectFallbacks(StatisticsLibraryBinding& binding) {
  EXPECT_FALSE(binding.IsBound());
  // Starting statistics while unbound must be harmless before the fallbacks are read.
  binding.StartStatistics();
  EXPECT_EQ(binding.IP(), "0.0.0.0");
  EXPECT_EQ(binding.Speed(), 0);
  EXPECT_EQ(binding.TotalReceived(), 0U);
  EXPECT_EQ(binding.TotalSent(), 0U);
  const TransferRates rates = binding.Transfer();
  EXPECT_EQ(rates.received, 0U);
  EXPECT_EQ(rates.sent, 0U);
}

TEST(StatisticsLibraryBinding, AMissingLibraryLeavesTheFallbacksSilently) {
  ProgramDir dir;
  FakeMessages messages;
  StatisticsLibraryBinding binding(messages, dir.Path());
  binding.BindStatisticsLibrary();
  ExpectFallbacks(binding);
  // A missing library is not an error, so no beep.
  EXPECT_EQ(messages.beeps, 0);
}

TEST(StatisticsLibraryBinding, ALibraryLackingAnEntryPointIsRefusedWithOneBeep) {
  ProgramDir dir;
  dir.With("TARIMETAR_DUNSTAT_INCOMPLETE");
  FakeMessages messages;
  StatisticsLibraryBinding binding(messages, dir.Path());
  binding.BindStatisticsLibrary();
  ExpectFallbacks(binding);
  EXPECT_EQ(messages.beeps, 1);
}

TEST(StatisticsLibraryBinding, ARelativeProgramDirectoryBindsNothing) {
  ProgramDir dir;
  dir.With("TARIMETAR_DUNSTAT_STUB");
  const fs::path previous = fs::current_path();
  // The library sits in the working directory, yet "." must still bind nothing.
  fs::current_path(dir.Path());
  FakeMessages messages;
  StatisticsLibraryBinding binding(messages, ".");
  binding.BindStatisticsLibrary();
  // Restored before the checks so the working directory does not leak into later tests.
  fs::current_path(previous);
  ExpectFallbacks(binding);
}

TEST(StatisticsLibraryBinding, ABoundLibraryAnswersThroughItsEntryPoints) {
  ProgramDir dir;
  dir.With("TARIMETAR_DUNSTAT_STUB");
  FakeMessages messages;
  StatisticsLibraryBinding binding(messages, dir.Path());
  binding.BindStatisticsLibrary();
  ASSERT_TRUE(binding.IsBound());
  EXPECT_EQ(binding.IP(), "192.0.2.7");
  EXPECT_EQ(binding.Speed(), 28800);
  EXPECT_EQ(binding.TotalReceived(), 123456U);
  EXPECT_EQ(binding.TotalSent(), 654321U);
  // The stub answers no rate pair before a measurement start.
  EXPECT_EQ(binding.Transfer().received, 0U);
  binding.StartStatistics();
  const TransferRates rates = binding.Transfer();
  EXPECT_EQ(rates.received, 1000U);
  EXPECT_EQ(rates.sent, 200U);
  // After unbinding, every call returns to the fallbacks.
  binding.UnbindStatisticsLibrary();
  ExpectFallbacks(binding);
  EXPECT_EQ(messages.beeps, 0);
}

TEST(StatisticsLibraryBinding, TheRealLibraryWithoutALink) {
  ProgramDir dir;
  dir.With("TARIMETAR_DUNSTAT_LIBRARY");
  FakeMessages messages;
  // A trailing slash on the directory must also work.
  StatisticsLibraryBinding binding(messages, dir.Path() + "/");
  binding.BindStatisticsLibrary();
  ASSERT_TRUE(binding.IsBound());
  binding.StartStatistics();
  EXPECT_EQ(binding.IP(), "0.0.0.0");
  EXPECT_EQ(binding.Speed(), 0);
  EXPECT_EQ(binding.TotalReceived(), 0U);
  EXPECT_EQ(binding.Transfer().received, 0U);
}

}  // namespace
}  // namespace tarimetar
