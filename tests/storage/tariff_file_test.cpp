/*
 * Tests of the tariff file. FormatTariffFile turns an impulse cost, connection-type names,
 * per-hour length and price tables and association rows into CR LF text. ParseTariffFile reads
 * such text into a TariffFileContent, and ApplyTariffTypes copies the parsed types into a Tariff.
 * Parsing stops at the first failure, records which one and where, and keeps what came before.
 * WriteTariffFile and ReplaceFileAtomically are checked against read-only files, unwritable paths,
 * a file size limit and symbolic links. ReadFileBytes is checked against unending input.
 */
#include "domain/tariff_file_tables.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/decimal.h"
#include "tests/domain/tariff_fixtures.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

std::string Fixture() { return testing::DefaultTariffFixture(); }

// Resuming the search at at + to.size() skips the text just inserted, so a replacement containing
// from is not replaced again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Lines joined with CR LF, the last one ended too.
std::string FileOf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// A whole type block: "[n]", the name, 24 x (length, price).
std::string Block(int number, std::string_view name, std::string_view length, std::string_view price) {
  // The block has 2 + 2 × kHourSlots lines, with the same length and price repeated for every hour
  // slot.
  std::string text = "[" + std::to_string(number) + "]\r\n" + std::string(name) + "\r\n";
  for (int h = 0; h < kHourSlots; ++h) text += std::string(length) + "\r\n" + std::string(price) + "\r\n";
  return text;
}

class TariffFileTest : public ::testing::Test {
 protected:
  // The decimal separator is process-wide state used by the parser and formatter, so it is saved
  // and forced to '.' for every test. The directory name carries the process id, so concurrent
  // test processes do not share it.
  void SetUp() override {
    saved_ = DecimalSeparatorChar();
    SetDecimalSeparatorChar('.');
    dir_ = fs::temp_directory_path() / ("tariff_file_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetDecimalSeparatorChar(saved_);
    // Owner permissions are added back first because some tests leave the directory read-only.
    // That would stop remove_all from deleting its contents.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // Builds file bytes from a tariff's editable tables, using the fixture's impulse cost 0.2684 and
  // optional association rows.
  static std::string DefaultFileBytes(const Tariff& tariff, const std::vector<TariffAssociation>& rows = {}) {
    return FormatTariffFile(
        {"0.2684", tariff.ConnectionTypes, tariff.EditImpulseLengths, tariff.EditImpulsePrices, rows});
  }

  char saved_ = '.';
  fs::path dir_;
};

TEST_F(TariffFileTest, PresetsAreWrittenByteForByteAsTheFixture) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  const std::string written = DefaultFileBytes(tariff);
  // Sizes are compared first to give a short failure message. EXPECT_TRUE on == then avoids
  // printing the whole file on mismatch.
  ASSERT_EQ(written.size(), Fixture().size());
  EXPECT_TRUE(written == Fixture());

  const fs::path path = dir_ / "default35.trf";
  ASSERT_TRUE(WriteTariffFile(
      path.string(),
      {"0.2684", tariff.ConnectionTypes, tariff.EditImpulseLengths, tariff.EditImpulsePrices, {}}));
  EXPECT_TRUE(ReadAll(path) == Fixture());
}

TEST_F(TariffFileTest, FixtureReadsBackAsThePresets) {
  const TariffFileContent content = ParseTariffFile(Fixture());
  // The fixture has an association section with no rows, so hasAssociations is true while the list
  // is empty.
  EXPECT_EQ(content.stop, TariffReadStop::None);
  EXPECT_DOUBLE_EQ(content.impulseCost, 0.2684);
  EXPECT_TRUE(content.hasAssociations);
  EXPECT_TRUE(content.associations.empty());

  Tariff loaded;
  ApplyTariffTypes(content, loaded);
  Tariff presets;
  LoadDefaultTariff(presets);
  EXPECT_EQ(loaded.ConnectionTypes, presets.ConnectionTypes);
  EXPECT_EQ(loaded.ConnectionTypes[2], "Međugradska veza");
  for (int h = 0; h < kHourSlots; ++h) {
    for (int t = 0; t < kPresetCount; ++t) {
      EXPECT_EQ(loaded.ImpulsePrices.Cell(h, t)->text, presets.ImpulsePrices.Cell(h, t)->text);
      EXPECT_EQ(loaded.ImpulseLengths.Cell(h, t)->text, "60");
    }
  }
}

// LF-only and UTF-8 copies of the file read the same as the original.
TEST_F(TariffFileTest, LfOnlyAndUtf8FilesReadTheSame) {
  const std::string original = Fixture();
  // Swaps the single-byte spelling of the name for its two-byte UTF-8 form. The ASSERT confirms
  // the fixture really contained it.
  const std::string utf8 = ReplaceAll(original, "Me\xF0ugradska", "Me\xC4\x91ugradska");
  ASSERT_NE(utf8, original);
  for (const std::string& variant :
       {ReplaceAll(original, "\r\n", "\n"), utf8, ReplaceAll(utf8, "\r\n", "\n")}) {
    const TariffFileContent content = ParseTariffFile(variant);
    ASSERT_EQ(content.types.size(), 35U);
    EXPECT_EQ(content.types[2].name, "Međugradska veza");
    // Index 34 is the last of the 35 types, and 23 the last hour slot.
    EXPECT_EQ(content.types[34].prices[23], "0.122");
    EXPECT_EQ(content.stop, TariffReadStop::None);
  }
}

TEST_F(TariffFileTest, PlainAsciiAndInvalidUtf8AreReadAsWindows1250) {
  // 0xE8 is "č" in Windows-1250 and not valid UTF-8 before "u".
  const std::string file = FileOf({"NumCon=1", ""}) + Block(1, "Ra\xE8un", "60", "0.1");
  EXPECT_EQ(ParseTariffFile(file).types.at(0).name, "Račun");
}

struct SeparatorCase {
  char fileSeparator;
  char localSeparator;
};

class TariffSeparatorTest : public TariffFileTest, public ::testing::WithParamInterface<SeparatorCase> {};

// A file written with either separator loads on a system with the other.
TEST_P(TariffSeparatorTest, NumbersLoadWithTheLocalSeparator) {
  // The file writes cost, lengths and prices with one separator while the process uses the other.
  // The parser must accept both. ApplyTariffTypes rewrites cell text with the local separator but
  // keeps the same numeric value.
  const auto [fileSeparator, localSeparator] = GetParam();
  const std::string price = std::string("0") + fileSeparator + "0915";
  const std::string cost = std::string("0") + fileSeparator + "5";
  const std::string file = FileOf({"[Defaults]", "ImpulseCost=" + cost, "NumCon=1", ""}) +
                           Block(1, "HiNet", std::string("60") + fileSeparator + "5", price);
  SetDecimalSeparatorChar(localSeparator);
  const TariffFileContent content = ParseTariffFile(file);
  EXPECT_DOUBLE_EQ(content.impulseCost, 0.5);
  Tariff tariff;
  ApplyTariffTypes(content, tariff);
  const std::string expected = std::string("0") + localSeparator + "0915";
  EXPECT_EQ(tariff.ImpulsePrices.Cell(13, 0)->text, expected);
  ASSERT_TRUE(tariff.ImpulsePrices.Cell(13, 0)->number.has_value());
  EXPECT_DOUBLE_EQ(*tariff.ImpulsePrices.Cell(13, 0)->number, 0.0915);
  EXPECT_DOUBLE_EQ(*tariff.ImpulseLengths.Cell(0, 0)->number, 60.5);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TariffSeparatorTest,
                         ::testing::Values(SeparatorCase{',', '.'}, SeparatorCase{'.', ','}));

TEST_F(TariffFileTest, MissingBlocksDropTheirTypesAndCurrentTypeIsClamped) {
  // NumCon says 3, but blocks [1], [3] and [4] are present. Missing block 2 drops its type, and
  // block 4 lies past the count and is ignored. The second remaining type thus holds block 3's
  // data, and CurrentType 3 is clamped to 2.
  const std::string file = FileOf({"[Connections]", "NumCon=3", ""}) + Block(1, "Prva", "60", "0.1") +
                           "\r\n" + Block(3, "Treća", "30", "0.3") + "\r\n" + Block(4, "Izvan", "1", "1");
  Tariff tariff;
  tariff.CurrentType = 3;
  ApplyTariffTypes(ParseTariffFile(file), tariff);
  EXPECT_EQ(tariff.ConnectionTypes, (std::vector<std::string>{"Prva", "Treća"}));
  EXPECT_EQ(tariff.ImpulseLengths.Cell(5, 1)->text, "30");
  EXPECT_EQ(tariff.ImpulsePrices.Count(23), 2);
  EXPECT_EQ(tariff.CurrentType, 2);
}

// Counts in the file say nothing about the memory needed: a tiny file
// claiming billions of types and associations reads at once.
TEST_F(TariffFileTest, HugeCountsInATinyFileCostNothing) {
  const std::string file = FileOf({"NumCon=2147483647", ""}) + Block(1, "Jedina", "60", "0.1") +
                           FileOf({"NumAssociations=2147483647", "Veza", "0", "1", "Ostatak"});
  const TariffFileContent content = ParseTariffFile(file);
  EXPECT_EQ(content.types.size(), 1U);
  ASSERT_EQ(content.associations.size(), 1U);
  EXPECT_EQ(content.stop, TariffReadStop::ShortAssociations);
}

TEST_F(TariffFileTest, LinesAreFoundByNameIgnoringCaseWithoutTrimming) {
  // Names match regardless of case, but a leading space hides the line. An unparsable or absent
  // value leaves kDefaultImpulseCost. 'NUMCON=0' still marks the connections section as present,
  // and ' [1]' is not taken as a block header.
  EXPECT_DOUBLE_EQ(ParseTariffFile(FileOf({"impulsecost=1.5"})).impulseCost, 1.5);
  EXPECT_DOUBLE_EQ(ParseTariffFile(FileOf({" ImpulseCost=1.5"})).impulseCost, kDefaultImpulseCost);
  EXPECT_DOUBLE_EQ(ParseTariffFile(FileOf({"ImpulseCost=abc"})).impulseCost, kDefaultImpulseCost);
  EXPECT_DOUBLE_EQ(ParseTariffFile(FileOf({"ImpulseCost"})).impulseCost, kDefaultImpulseCost);
  EXPECT_TRUE(ParseTariffFile(FileOf({"NUMCON=0"})).hasConnections);
  EXPECT_EQ(ParseTariffFile(FileOf({"NumCon=1", " [1]", "x"})).types.size(), 0U);
}

TEST_F(TariffFileTest, ReadingStopsAtTheFirstFailureKeepingWhatWasRead) {
  Tariff tariff;
  LoadDefaultTariff(tariff);

  const TariffFileContent badCount = ParseTariffFile(FileOf({"NumCon=tri", "NumAssociations=0"}));
  EXPECT_EQ(badCount.stop, TariffReadStop::BadNumCon);
  EXPECT_EQ(badCount.stopLine, 1);
  EXPECT_FALSE(badCount.hasAssociations);
  ApplyTariffTypes(badCount, tariff);
  EXPECT_EQ(tariff.ConnectionTypes.size(), 35U);  // left as it was

  std::string shortBlock = Block(2, "Kratka", "60", "0.2");
  // Halving block 2 leaves it too few lines. Block 1 is kept and ShortBlock is reported, so the
  // tariff ends with one type and the current type is clamped to 1.
  shortBlock.resize(shortBlock.size() / 2);
  const TariffFileContent truncated =
      ParseTariffFile(FileOf({"NumCon=2", ""}) + Block(1, "Cijela", "60", "0.1") + shortBlock);
  EXPECT_EQ(truncated.stop, TariffReadStop::ShortBlock);
  ApplyTariffTypes(truncated, tariff);
  EXPECT_EQ(tariff.ConnectionTypes, std::vector<std::string>{"Cijela"});
  EXPECT_EQ(tariff.CurrentType, 1);

  const TariffFileContent badRows = ParseTariffFile(FileOf({"NumAssociations=x"}));
  EXPECT_EQ(badRows.stop, TariffReadStop::BadNumAssociations);
  EXPECT_FALSE(badRows.hasConnections);  // no NumCon line: the types stay
}

TEST_F(TariffFileTest, AssociationsAreReadPositionallyAndRoundTrip) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  // Rows are read by position after the blocks, so an entry name like '[1]' or one containing '='
  // stays a row field. It is not taken for a block header or a name=value line.
  const std::vector<TariffAssociation> rows{{"[1]", "4", "11"}, {"Iskon=dial", "9", "12"}};
  const TariffFileContent content = ParseTariffFile(DefaultFileBytes(tariff, rows));
  ASSERT_EQ(content.associations.size(), 2U);
  EXPECT_EQ(content.associations[0].entryName, "[1]");
  EXPECT_EQ(content.associations[1].entryName, "Iskon=dial");
  EXPECT_EQ(content.associations[1].weekendIndex, "12");
  EXPECT_EQ(content.types.size(), 35U);  // the row "[1]" comes after block [1]
}

TEST_F(TariffFileTest, WriterKeepsEveryBlockFiftyLinesLong) {
  TariffTable lengths;
  TariffTable prices;
  for (int h = 0; h < kHourSlots; ++h) {
    lengths.Append(h, "60");
    prices.Append(h, "0.1");
  }
  // Two names but entries for one type, and a line break inside a name.
  const std::vector<std::string> names{"Prva\r\nveza", "Druga"};
  const std::string bytes = FormatTariffFile({"0,5", names, lengths, prices, {{"Veza", "0", "1"}}});
  EXPECT_NE(bytes.find("ImpulseCost=0.5\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("NumCon=1\r\n"), std::string::npos);
  const TariffFileContent content = ParseTariffFile(bytes);
  ASSERT_EQ(content.types.size(), 1U);
  EXPECT_EQ(content.types[0].name, "Prva  veza");
  ASSERT_EQ(content.associations.size(), 1U);
  EXPECT_EQ(content.associations[0].entryName, "Veza");
}

TEST_F(TariffFileTest, ImpulseCostIsFormattedShortestWithTheLocalSeparator) {
  // Shortest form: 2 prints with no fractional part, and the separator follows
  // SetDecimalSeparatorChar.
  EXPECT_EQ(FormatImpulseCost(0.2684), "0.2684");
  SetDecimalSeparatorChar(',');
  EXPECT_EQ(FormatImpulseCost(0.2684), "0,2684");
  EXPECT_EQ(FormatImpulseCost(2), "2");
}

TEST_F(TariffFileTest, ReadOnlyFileIsNeitherWrittenNorReplaced) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  const fs::path path = dir_ / "zakljucana.trf";
  WriteAll(path, "staro");
  // The file becomes read-only for everyone. The write must fail with a message and leave 'staro'
  // untouched, so the file is not replaced by renaming either.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(IsReadOnlyFile(path.string()));
  const Status result = WriteTariffFile(
      path.string(),
      {"0.2684", tariff.ConnectionTypes, tariff.EditImpulseLengths, tariff.EditImpulsePrices, {}});
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().message.empty());
  EXPECT_EQ(ReadAll(path), "staro");
}

TEST_F(TariffFileTest, UnwritableDirectoryGivesAnErrorValue) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  const TariffTablesSource source{
      "0.2684", tariff.ConnectionTypes, tariff.EditImpulseLengths, tariff.EditImpulsePrices, {}};
  // A path through a regular file cannot be written, whoever runs the test.
  WriteAll(dir_ / "datoteka", "x");
  // The parent 'datoteka' is a regular file, so creating anything under it fails even for root.
  // The error message must name the target file.
  const Status throughFile = WriteTariffFile((dir_ / "datoteka" / "default35.trf").string(), source);
  EXPECT_FALSE(throughFile.ok());
  EXPECT_NE(throughFile.error().message.find("default35.trf"), std::string::npos);
  // Root bypasses directory permission bits, so the read-only directory check runs only for other
  // users.
  if (::geteuid() != 0) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteTariffFile((dir_ / "default35.trf").string(), source).ok());
  }
}

// A disk that fills up in the middle of a save leaves the old file whole
// and no temporary file behind.
TEST_F(TariffFileTest, FullDiskKeepsTheOldFile) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  const fs::path path = dir_ / "default35.trf";
  WriteAll(path, "staro");
  // A 4096-byte RLIMIT_FSIZE makes larger writes fail. SIGXFSZ is ignored so the write returns an
  // error instead of killing the process. Both the limit and the handler are restored before
  // checking.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  const Status result = WriteTariffFile(
      path.string(),
      {"0.2684", tariff.ConnectionTypes, tariff.EditImpulseLengths, tariff.EditImpulsePrices, {}});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(ReadAll(path), "staro");
  // One directory entry means no temporary file from the save was left beside the original.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TariffFileTest, ReplacingKeepsPermissionsAndFollowsALink) {
  const fs::path real = dir_ / "stvarna.trf";
  const fs::path link = dir_ / "veza.trf";
  WriteAll(real, "staro");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, link);
  // Writing through the link must change the target's contents. The link must stay a link, and the
  // target must keep its owner-read, owner-write, group-read mode.
  ASSERT_TRUE(ReplaceFileAtomically(link.string(), "novo"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(real), "novo");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TariffFileTest, EndlessFilesAreNotRead) {
  // /dev/zero never ends, so the 1U << 20 (1048576) byte cap makes the read fail. A missing file
  // also yields no value.
  EXPECT_FALSE(ReadFileBytes("/dev/zero", {.maxBytes = 1U << 20U, .sharedLock = {}, .failWhenLocked = false}).has_value());
  EXPECT_FALSE(ReadFileBytes((dir_ / "nema").string()).has_value());
}

}  // namespace
}  // namespace tarimetar
