// The single-instance directory when XDG_RUNTIME_DIR is missing or not the
// user's own, with directories and files planted by "another user" (owned by
// nobody when the test runs as root, so the ownership check is exercised).
#include "platform/linux/runtime_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

// The uid given to squatted directories when the test runs as root.
constexpr uid_t kNobody = 65534;

// Public: the table's cases plant through the fixture.
class RuntimeDirectoryTest : public ::testing::Test {
 public:
  // Builds fresh xdg, tmp and cache roots; xdg gets mode 0700, so by default it is private to the
  // current effective uid.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("runtime_directory_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    for (const char* sub : {"xdg", "tmp", "cache"}) fs::create_directories(dir_ / sub);
    fs::permissions(dir_ / "xdg", fs::perms::owner_all, fs::perm_options::replace);
    inputs_ = {(dir_ / "xdg").string(), (dir_ / "tmp").string(), (dir_ / "cache").string(), ::geteuid()};
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The fallbacks the chooser should create: a per-uid directory in the temporary root, then
  // tarimetar/runtime in the cache root.
  std::string TempCandidate() const { return (dir_ / "tmp").string() + "/tarimetar-" + std::to_string(::geteuid()); }
  std::string CacheCandidate() const { return (dir_ / "cache").string() + "/tarimetar/runtime"; }

  // A directory at path that is not the user's: someone else's when the
  // test may give it away, else one open to everybody.
  static void SquatDirectory(const std::string& path) {
    fs::create_directories(path);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    } else {
      fs::permissions(path, fs::perms::all, fs::perm_options::replace);
    }
  }

  fs::path dir_;
  RuntimeDirectoryInputs inputs_;
};

// Expected order: XDG_RUNTIME_DIR when private, else the temporary candidate, else the cache
// candidate, else an empty path.
TEST_F(RuntimeDirectoryTest, TakesTheFirstPrivateDirectoryAndPassesOverTheRest) {
  struct Case {
    const char* name;
    std::function<void(RuntimeDirectoryTest&)> plant;
    std::function<std::string(const RuntimeDirectoryTest&)> expected;
  };
  const std::vector<Case> cases = {
      {"XDG_RUNTIME_DIR private", [](RuntimeDirectoryTest&) {},
       [](const RuntimeDirectoryTest& t) { return t.inputs_.xdgRuntimeDir; }},
      {"XDG_RUNTIME_DIR unset: made in the temporary directory",
       [](RuntimeDirectoryTest& t) { t.inputs_.xdgRuntimeDir.clear(); },
       [](const RuntimeDirectoryTest& t) { return t.TempCandidate(); }},
      {"XDG_RUNTIME_DIR open to all",
       [](RuntimeDirectoryTest& t) { fs::permissions(t.inputs_.xdgRuntimeDir, fs::perms::all); },
       [](const RuntimeDirectoryTest& t) { return t.TempCandidate(); }},
      {"squatted directory in the temporary directory",
       [](RuntimeDirectoryTest& t) {
         t.inputs_.xdgRuntimeDir.clear();
         SquatDirectory(t.TempCandidate());
       },
       [](const RuntimeDirectoryTest& t) { return t.CacheCandidate(); }},
      {"squatted file in the temporary directory",
       [](RuntimeDirectoryTest& t) {
         t.inputs_.xdgRuntimeDir.clear();
         // A plain file stands where the directory should be.
         std::ofstream(t.TempCandidate()) << "x";
       },
       [](const RuntimeDirectoryTest& t) { return t.CacheCandidate(); }},
      {"link to a private directory in the temporary directory",
       [](RuntimeDirectoryTest& t) {
         t.inputs_.xdgRuntimeDir.clear();
         // A link is passed over even though its target is private.
         fs::create_directory_symlink(t.dir_ / "xdg", t.TempCandidate());
       },
       [](const RuntimeDirectoryTest& t) { return t.CacheCandidate(); }},
      {"own directory left with another mode: not repaired",
       [](RuntimeDirectoryTest& t) {
         t.inputs_.xdgRuntimeDir.clear();
         fs::create_directories(t.TempCandidate());
         // Mode 0770 on the user's own directory; the chooser moves on rather than changing the
         // mode.
         fs::permissions(t.TempCandidate(), fs::perms::owner_all | fs::perms::group_all);
       },
       [](const RuntimeDirectoryTest& t) { return t.CacheCandidate(); }},
      {"nothing private at all",
       [](RuntimeDirectoryTest& t) {
         t.inputs_.xdgRuntimeDir.clear();
         std::ofstream(t.TempCandidate()) << "x";
         // A file named tarimetar in the cache root, so the cache candidate beneath it cannot be
         // made either.
         std::ofstream(t.dir_ / "cache" / "tarimetar") << "x";
       },
       [](const RuntimeDirectoryTest&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plants into a fresh tree, so nothing from the previous case can decide the result.
    TearDown();
    SetUp();
    c.plant(*this);
    const RuntimeDirectory chosen = PrivateRuntimeDirectory(inputs_);
    EXPECT_EQ(chosen.path, c.expected(*this)) << chosen.problem;
    if (!chosen.path.empty()) {
      // Whatever is chosen must itself be reported as having no problem.
      EXPECT_EQ(PrivateDirectoryProblem(chosen.path, ::geteuid()), "");
    }
    // Any fallback away from XDG_RUNTIME_DIR, the empty result included, must come with an
    // explanation in problem.
    if (chosen.path != inputs_.xdgRuntimeDir) {
      EXPECT_FALSE(chosen.problem.empty());
    }
  }
}

TEST_F(RuntimeDirectoryTest, SaysWhatIsWrongWithADirectory) {
  SquatDirectory(TempCandidate());
  const std::string problem = PrivateDirectoryProblem(TempCandidate(), ::geteuid());
  // As root the squatted directory belongs to kNobody; otherwise it is the user's own but has mode
  // 0777.
  EXPECT_NE(problem.find(::geteuid() == 0 ? "belongs to user 65534" : "has mode 0777"), std::string::npos)
      << problem;
  // A missing path reports the system's own error text.
  EXPECT_NE(PrivateDirectoryProblem((dir_ / "nema").string(), ::geteuid()).find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace tarimetar
