// The shipped language files: complete, alike, and holding every key the
// programs look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "common/decimal.h"
#include "common/codepage.h"
#include "libs/lang/lng_file.h"
#include "lang_test_support.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;
using KeySet = std::set<std::string>;

// The source root is read from TARIMETAR_SOURCE_DIR once and kept for the whole test program. When
// the variable is unset, one failure is recorded and the path is empty.
const fs::path& SourceDir() {
  static const fs::path dir = testing::EnvPath("TARIMETAR_SOURCE_DIR");
  return dir;
}

struct Shipped {
  const char* file;
  LngFile lng;
};

// The files are loaded once. croatian.lng is index 0 and english.lng index 1, which later tests
// index directly. An unreadable file records a failure and is replaced by an empty LngFile, so the
// other tests still run and report its missing keys.
const std::vector<Shipped>& ShippedFiles() {
  static const std::vector<Shipped> files = [] {
    std::vector<Shipped> loaded;
    for (const char* name : {"croatian.lng", "english.lng"}) {
      const auto lng = LngFile::Load((SourceDir() / "libs/lang/Lng" / name).string());
      if (!lng) ADD_FAILURE() << "cannot read " << name;
      loaded.push_back({name, lng.value_or(LngFile())});
    }
    return loaded;
  }();
  return files;
}

// What a lookup of the language library answers for key.
std::string Text(const LngFile& lng, const std::string& key) {
  // A key present in the Texts section answers from there, even with an empty text. Only a key
  // absent from Texts falls back to the Language section.
  if (auto text = lng.Find(kLngTextsSection, key)) return *text;
  return lng.Value(kLngLanguageSection, key);
}

// The keys named in string literals anywhere in the programs' sources.
KeySet KeysInSources() {
  // Group 1 captures the key without its quotes. For example, the literal "DESC_CHARSET" yields
  // DESC_CHARSET. Keys assembled at run time are not seen by this scan.
  static const std::regex literal(R"re("((IDS|DESC)_[A-Z0-9_]+|MAIN_FONT_NAME)")re");
  KeySet keys;
  for (const char* top : {"counter", "viewer", "common", "platform"}) {
    // A missing top-level directory is skipped rather than failing, so the scan covers whichever
    // of the four exist.
    if (!fs::exists(SourceDir() / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / top)) {
      const auto extension = entry.path().extension();
      // Only regular files ending exactly in .cpp or .h are read; the extension comparison is
      // case-sensitive.
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string code = testing::ReadFile(entry.path());
      for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
        keys.insert((*it)[1].str());
      }
    }
  }
  return keys;
}

// The file holds one key per line. Blank lines are dropped and the set removes duplicates. A file
// that cannot be opened gives an empty set, which the size check in the test catches.
KeySet ExpectedKeys() {
  std::ifstream in(SourceDir() / "tests/libs/lang/expected_keys.txt");
  KeySet keys;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) keys.insert(line);
  }
  return keys;
}

void ExpectTextsForEveryKey(const KeySet& keys, const char* origin) {
  for (const auto& shipped : ShippedFiles()) {
    for (const auto& key : keys) {
      EXPECT_NE(Text(shipped.lng, key), "") << shipped.file << " has no text for " << key << " (" << origin << ")";
    }
  }
}

TEST(LanguageFiles, BothDefineTheSameKeys) {
  const auto& files = ShippedFiles();
  // Both key lists are sorted before comparing, so order within a file does not matter, but a key
  // listed twice in only one file still shows as a difference.
  for (const auto section : {kLngLanguageSection, kLngTextsSection}) {
    auto first = files[0].lng.Keys(section);
    auto second = files[1].lng.Keys(section);
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second) << "section " << section;
  }
}

TEST(LanguageFiles, HaveATextForEveryKeyTheCodeLooksUp) {
  const KeySet keys = KeysInSources();
  // The scan itself works: the counter's own binding names these.
  for (const char* key : {"MAIN_FONT_NAME", "DESC_CHARSET", "DESC_LANGUAGE_HELP"}) {
    // If these three known keys are absent, the scan itself found nothing useful, and the later
    // checks would pass vacuously.
    EXPECT_TRUE(keys.count(key)) << "the source scan missed " << key;
  }
  ExpectTextsForEveryKey(keys, "source");
}

TEST(LanguageFiles, HaveATextForEveryKeyOfBothPrograms) {
  const KeySet keys = ExpectedKeys();
  // The lower bound catches a key list that failed to load or was cut short.
  ASSERT_GT(keys.size(), 200U);
  ExpectTextsForEveryKey(keys, "expected_keys.txt");
}

TEST(LanguageFiles, HoldTheValuesWithAFixedMeaning) {
  for (const auto& [file, lng] : ShippedFiles()) {
    SCOPED_TRACE(file);
    // Validity is checked on the raw file bytes, not on the parsed values.
    EXPECT_TRUE(IsValidUtf8(testing::ReadFile(SourceDir() / "libs/lang/Lng" / file)));
    EXPECT_EQ(Text(lng, "IDS_PROGRAM_NAME"), "1");
    EXPECT_EQ(Text(lng, "MAIN_FONT_NAME"), "Arial");
    EXPECT_TRUE(ParseInteger(Text(lng, "DESC_CHARSET")));
    EXPECT_NE(lng.Value(kLngLanguageSection, kLngNameKey), "");
    EXPECT_NE(lng.Value(kLngLanguageSection, kLngAuthorKey), "");
  }
  const LngFile& croatian = ShippedFiles()[0].lng;
  const LngFile& english = ShippedFiles()[1].lng;
  EXPECT_EQ(Text(croatian, "DESC_LANGUAGE_HELP"), "Help/tarimetar.html");
  EXPECT_EQ(Text(english, "DESC_LANGUAGE_HELP"), "Help/tarimetar_en.html");
  // Blanks and quotes survive the quoting rule.
  EXPECT_EQ(Text(croatian, "IDS_ONLINE_COST"), "Cijena: ");
  EXPECT_EQ(Text(croatian, "IDS_MANUAL_STOP"), "Na vezi... (\"Stop\" za kraj)");
  EXPECT_EQ(Text(croatian, "IDS_OPTIONS_TYPES_BOX"), " Detektiranje vrste veze za Dial Up ");
  EXPECT_EQ(Text(croatian, "IDS_STAT_MENU_LABELS"), "   Prikaži labele");
  EXPECT_EQ(Text(english, "IDS_ONLINE_COST"), "Cost: ");
  EXPECT_EQ(Text(croatian, "IDS_STAT_LIST_TOTAL"), "Ukupno:");
}

}  // namespace
}  // namespace tarimetar
