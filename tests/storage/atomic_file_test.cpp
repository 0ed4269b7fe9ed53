// Whole-file replacement in a directory where someone planted links under
// the names a temporary file might take.
#include "storage/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("atomic_file_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    victim_ = dir_ / "victim";
    std::ofstream(victim_, std::ios::binary) << "precious";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Links to the victim under every name a temporary file of path could
  // once be given (the process id and a counter, or a fixed ".tmp").
  void PlantLinks(const fs::path& path) const {
    fs::create_symlink(victim_, path.string() + ".tmp");
    for (int n = 0; n < 64; ++n) {
      fs::create_symlink(victim_, path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    }
  }

  std::size_t EntriesIn(const fs::path& dir) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path dir_;
  fs::path victim_;
};

TEST_F(AtomicFileTest, PlantedLinksAreNeitherFollowedNorInTheWay) {
  const fs::path file = dir_ / "data" / "veza.jnl";
  PlantLinks(file);
  const std::size_t planted = EntriesIn(dir_ / "data");
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(ReplaceFileAtomically(file.string(), "novo " + std::to_string(save)));
  }
  EXPECT_EQ(ReadAll(file), "novo 2");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadAll(victim_), "precious");
  EXPECT_EQ(EntriesIn(dir_ / "data"), planted + 1);  // no temporary file left behind
}

TEST_F(AtomicFileTest, ANewFileIsNeverWrittenThroughALink) {
  const fs::path copy = dir_ / "data" / "registry.reg.damaged-1";
  fs::create_symlink(victim_, copy);
  EXPECT_FALSE(WriteNewFile(copy.string(), "copy"));
  const fs::path dangling = dir_ / "data" / "dangling";
  fs::create_symlink(dir_ / "nowhere", dangling);
  EXPECT_FALSE(WriteNewFile(dangling.string(), "copy"));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_EQ(ReadAll(victim_), "precious");
}

}  // namespace
}  // namespace tarimetar
