/*
 * Tests how the Linux build chooses its program, data and config directories, and how it manages
 * its autostart entry. ComputeDirectories is checked as a pure function over DirectoryInputs
 * through parameterised cases. ResolveDirectories, the autostart files and LauncherPath work on
 * the real process and on a per-process temporary directory that EnvironmentTest creates and
 * removes. Environment variables set in a test are unset in TearDown, so later tests never see
 * them.
 */
#include "platform/linux/directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "storage/atomic_file.h"
#include "platform/linux/autostart.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

// One parameter set: a label that also becomes the test name, the inputs, and the three
// directories expected.
struct DirectoryCase {
  const char* what;
  DirectoryInputs inputs;
  Directories expected;
};

// Fixes the executable under /opt, the home /home/ana and the working directory /work. Only
// writability, the override and the two XDG values vary.
DirectoryInputs Inputs(bool writable, std::string home, std::string data, std::string config) {
  DirectoryInputs inputs;
  inputs.executable = "/opt/tarimetar/lib/tarimetar";
  inputs.programWritable = writable;
  inputs.home = "/home/ana";
  inputs.tarimetarHome = std::move(home);
  inputs.xdgDataHome = std::move(data);
  inputs.xdgConfigHome = std::move(config);
  inputs.workingDirectory = "/work";
  return inputs;
}

class ComputeDirectoriesTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(ComputeDirectoriesTest, SplitsProgramAndData) {
  const Directories got = ComputeDirectories(GetParam().inputs);
  EXPECT_EQ(got.program, GetParam().expected.program);
  EXPECT_EQ(got.data, GetParam().expected.data);
  EXPECT_EQ(got.config, GetParam().expected.config);
}

// The default executable's directory with a trailing slash. It is the expected program directory
// in every case that keeps that executable.
constexpr const char* kProgram = "/opt/tarimetar/lib/";

// From the cases: a writable program directory under /opt holds the data too, while XDG data is
// used only for a read-only install. XDG paths count only when absolute, and each gets Tarimetar/
// appended without doubling a trailing slash. The override is made absolute against /work, as in
// tm/ becoming /work/tm/. It wins over the program directory and XDG data but never changes
// config.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeDirectoriesTest,
    ::testing::Values(
        DirectoryCase{"read-only install",
                      Inputs(false, "", "", ""),
                      {kProgram, "/home/ana/.local/share/Tarimetar/", "/home/ana/.config/Tarimetar/"}},
        DirectoryCase{"portable install",
                      Inputs(true, "", "/xdg/data", "/xdg/config/"),
                      {kProgram, kProgram, "/xdg/config/Tarimetar/"}},
        DirectoryCase{"installed program directory writable as root",
                      [] {
                        // Writable like the portable case, but under /usr/lib, where a writable
                        // directory does not move the data out of home.
                        auto inputs = Inputs(true, "", "", "");
                        inputs.executable = "/usr/lib/tarimetar/tarimetar";
                        return inputs;
                      }(),
                      {"/usr/lib/tarimetar/", "/home/ana/.local/share/Tarimetar/",
                       "/home/ana/.config/Tarimetar/"}},
        DirectoryCase{"XDG directories",
                      Inputs(false, "", "/xdg/data", "/xdg/config"),
                      {kProgram, "/xdg/data/Tarimetar/", "/xdg/config/Tarimetar/"}},
        DirectoryCase{"relative XDG ignored",
                      Inputs(false, "", "data", "config"),
                      {kProgram, "/home/ana/.local/share/Tarimetar/", "/home/ana/.config/Tarimetar/"}},
        DirectoryCase{"override",
                      Inputs(true, "/srv/tm", "/xdg/data", ""),
                      {kProgram, "/srv/tm/", "/home/ana/.config/Tarimetar/"}},
        DirectoryCase{"relative override",
                      Inputs(false, "tm/", "", ""),
                      {kProgram, "/work/tm/", "/home/ana/.config/Tarimetar/"}}),
    [](const auto& param) {
      std::string name = param.param.what;
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore: "read-only install" becomes read_only_install.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid in the name keeps test processes running at the same time apart. A leftover
    // directory from an earlier run is removed before it is recreated.
    root_ = fs::temp_directory_path() / ("directories_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    ::unsetenv("TARIMETAR_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(EnvironmentTest, ResolvesFromTheRunningExecutableAndCreatesDirectories) {
  ::setenv("TARIMETAR_HOME", (root_ / "data/deep").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  // ResolveDirectories must also create the data and config directories, including the nested
  // data/deep.
  const Directories got = ResolveDirectories();
  char executable[PATH_MAX];
  // realpath resolves the /proc/self/exe link, so the program directory is compared with the test
  // binary's real directory plus a trailing slash.
  ASSERT_NE(::realpath("/proc/self/exe", executable), nullptr);
  EXPECT_EQ(got.program, fs::path(executable).parent_path().string() + "/");
  // TARIMETAR_HOME is used as given with only a trailing slash added. XDG_CONFIG_HOME gets
  // Tarimetar/ appended.
  EXPECT_EQ(got.data, (root_ / "data/deep/").string());
  EXPECT_EQ(got.config, (root_ / "config/Tarimetar/").string());
  EXPECT_TRUE(fs::is_directory(got.data));
  EXPECT_TRUE(fs::is_directory(got.config));
}

TEST(AutostartTest, ExecQuotesThePathAsDesktopEntriesRequire) {
  EXPECT_EQ(AutostartDesktopEntry("/opt/tarimetar/tarimetar"),
            "[Desktop Entry]\nType=Application\nName=Tarimetar\nExec=\"/opt/tarimetar/tarimetar\"\n"
            "X-GNOME-Autostart-enabled=true\n");
  // Inside quotes " ` $ \ are escaped with a backslash, then every backslash
  // is escaped again as a string value; % is doubled.
  const std::string entry = AutostartDesktopEntry("/a b/\"x\"$`\\100%");
  // Traced: each quote around x is first escaped to \" and that backslash is escaped again, giving
  // two backslashes before the quote. The single backslash becomes four, $ and ` each get two
  // backslashes, and % becomes %%.
  EXPECT_NE(entry.find("Exec=\"/a b/\\\\\"x\\\\\"\\\\$\\\\`\\\\\\\\100%%\"\n"), std::string::npos) << entry;
}

TEST_F(EnvironmentTest, AutostartEntryIsWrittenAndDeleted) {
  // The config home is passed with a trailing slash, and autostart/tarimetar.desktop is appended
  // to it.
  const std::string path = AutostartEntryPath((root_ / "config").string() + "/");
  EXPECT_EQ(path, (root_ / "config/autostart/tarimetar.desktop").string());
  // Enabling writes exactly the text that AutostartDesktopEntry builds, creating the autostart
  // directory first.
  EXPECT_TRUE(SetAutostart(path, true, "/opt/tarimetar/tarimetar"));
  EXPECT_EQ(ReadFileBytes(path), AutostartDesktopEntry("/opt/tarimetar/tarimetar"));
  EXPECT_TRUE(SetAutostart(path, false, "/opt/tarimetar/tarimetar"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(SetAutostart(path, false, "/opt/tarimetar/tarimetar"));  // nothing to delete
  std::ofstream(root_ / "file") << "x";
  // A regular file stands where the autostart directory's parent should be, so the entry cannot be
  // written and SetAutostart reports false.
  EXPECT_FALSE(SetAutostart((root_ / "file/autostart/tarimetar.desktop").string(), true, "/x"));
}

TEST_F(EnvironmentTest, AutostartStartsTheInstalledLinkNotTheProgramDirectory) {
  const fs::path program = root_ / "usr/lib/tarimetar/tarimetar";
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "program";
  // Before the link exists (a copy of the program directory) the program itself.
  EXPECT_EQ(LauncherPath(program.string()), program.string());
  fs::create_directories(root_ / "usr/bin");
  // A relative link in the sibling bin directory that resolves to the program makes LauncherPath
  // return the link instead.
  fs::create_symlink("../lib/tarimetar/tarimetar", root_ / "usr/bin/tarimetar");
  EXPECT_EQ(LauncherPath(program.string()), (root_ / "usr/bin/tarimetar").string());
  // A link to some other program is not ours.
  const fs::path other = root_ / "opt/lib/tarimetar/tarimetar";
  fs::create_directories(other.parent_path());
  std::ofstream(other) << "other";
  fs::create_directories(root_ / "opt/bin");
  // This link resolves to the first program, not to other, so other's launcher is other itself.
  fs::create_symlink(program, root_ / "opt/bin/tarimetar");
  EXPECT_EQ(LauncherPath(other.string()), other.string());
  // A path that does not exist at all is returned unchanged.
  EXPECT_EQ(LauncherPath("/build/bin/tarimetar"), "/build/bin/tarimetar");
}

}  // namespace
}  // namespace tarimetar
