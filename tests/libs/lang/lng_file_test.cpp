/*
 * Checks the .lng language-file reader: how a raw value is unquoted, how LngFile::Parse splits
 * text into sections and keys without regard to letter case, how bytes that are not UTF-8 are read
 * as Windows-1250, and how UTF-8 is validated and cut without splitting a character. It also
 * checks how ReadLanguageDescription and LngFile::Load treat long, missing, oversized or
 * unreadable files. The last two tests write real files through testing::ProgramDir; the others
 * work on strings in memory.
 */
#include "common/codepage.h"
#include "libs/lang/lng_file.h"

#include <gtest/gtest.h>

#include "lang_test_support.h"

namespace tarimetar {
namespace {

// One value as written after the equals sign, and what UnquoteLngValue must return for it.
struct QuotingCase {
  const char* raw;
  const char* value;
};

TEST(LngQuoting, ValuesKeepWhatTheOuterQuotesEnclose) {
  // Blanks are trimmed first. The outer quotes go only when one stands at each end, so a lone
  // quote, a quote at just one end, or quotes inside the text stay as written. For ""quoted"" only
  // the outermost pair is removed, leaving "quoted".
  const QuotingCase cases[] = {
      {"plain text", "plain text"},
      {"  blanks around \t", "blanks around"},
      {"\"Cijena: \"", "Cijena: "},
      {" \"  both ends  \" ", "  both ends  "},
      {"Na vezi... (\"Stop\" za kraj)", "Na vezi... (\"Stop\" za kraj)"},
      {"\"\"quoted\"\"", "\"quoted\""},
      {"\"\"", ""},
      {"\"", "\""},
      {"\"only opening", "\"only opening"},
      {"only closing\"", "only closing\""},
      {"", ""},
  };
  // The raw text is streamed with each failure, so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(UnquoteLngValue(c.raw), c.value) << "raw: " << c.raw;
}

TEST(LngFile, ReadsSectionsAndKeysWithoutRegardToLetterCase) {
  // The text starts with a UTF-8 byte order mark and mixes CRLF, LF and bare CR line ends, and
  // each of these must end a line. A line before any header, a line without an equals sign, an
  // empty key, or a key under a header missing its closing bracket is not found under Texts.
  const auto file = LngFile::Parse(
      "\xEF\xBB\xBF; comment\r\n"
      "ORPHAN=before any section\r\n"
      "[Language]\r\n"
      "Name=Test\r\n"
      "[texts]\n"
      "  # another comment\n"
      "IDS_A = first \n"
      "ids_a=second\n"
      "IDS_EQ=a=b=c\n"
      "no equals sign\n"
      "=no key\n"
      "[Other\n"
      "IDS_LOST=after a damaged header\n"
      "[TEXTS]\r"
      "IDS_B=\"  spaced  \"\r"
      "IDS_LAST=no line end");
  EXPECT_EQ(file.Value("LANGUAGE", "name"), "Test");
  EXPECT_EQ(file.Value("Texts", "IDS_A"), "first");  // the first line wins
  // Only the first equals sign separates key from value; the rest stay in the value.
  EXPECT_EQ(file.Value("Texts", "IDS_EQ"), "a=b=c");
  EXPECT_EQ(file.Value("Texts", "IDS_B"), "  spaced  ");
  EXPECT_EQ(file.Value("Texts", "IDS_LAST"), "no line end");
  EXPECT_FALSE(file.Find("Texts", "IDS_LOST"));
  EXPECT_FALSE(file.Find("Texts", "ORPHAN"));
  EXPECT_FALSE(file.Find("Missing", "IDS_A"));
  auto keys = file.Keys("Texts");
  // The order of Keys is not relied on, hence the sort. The duplicate ids_a adds no second key.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"IDS_A", "IDS_B", "IDS_EQ", "IDS_LAST"}));
}

TEST(LngFile, ReadsAFileThatIsNotUtf8AsWindows1250) {
  // "Čet" and "Trošak" in Windows-1250; the 0xC8 byte alone is not UTF-8.
  const auto file = LngFile::Parse("[Texts]\nIDS_DAY=\xC8" "et\nIDS_COST=Tro\x9A" "ak\n");
  EXPECT_EQ(file.Value("Texts", "IDS_DAY"), "Čet");
  EXPECT_EQ(file.Value("Texts", "IDS_COST"), "Trošak");
  // Valid UTF-8 stays as it is.
  EXPECT_EQ(LngFile::Parse("[Texts]\nIDS_DAY=Čet\n").Value("Texts", "IDS_DAY"), "Čet");
}

TEST(Utf8, ValidityFollowsTheStandard) {
  EXPECT_TRUE(IsValidUtf8("plain, č, €, \xF0\x9F\x98\x80"));
  // Each of these byte strings breaks a rule of the UTF-8 standard, so every one must be rejected.
  for (const char* bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC4", "\x8D",
                          "\xE2\x82", "\xFF"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << "bytes of " << bad;
  }
}

TEST(Utf8, PrefixNeverSplitsACharacter) {
  // The text is 7 bytes: two ASCII letters, two bytes for č and three for €.
  const std::string text = "ab\xC4\x8D\xE2\x82\xAC";  // "abč€"
  EXPECT_EQ(Utf8Prefix(text, 100), text);
  EXPECT_EQ(Utf8Prefix(text, 7), text);
  EXPECT_EQ(Utf8Prefix(text, 6), "ab\xC4\x8D");
  // A limit of 5 or 6 falls inside the three bytes of €, which sit at offsets 4 to 6. The prefix
  // therefore stops after č at 4 bytes. A limit of 3 falls inside č, leaving "ab".
  EXPECT_EQ(Utf8Prefix(text, 5), "ab\xC4\x8D");
  EXPECT_EQ(Utf8Prefix(text, 3), "ab");
  EXPECT_EQ(Utf8Prefix(text, 0), "");
}

TEST(LngFile, DescriptionIsAtMost511CharactersAndEmptyWhenMissing) {
  testing::ProgramDir dir;
  std::string longText;
  // 600 copies of the two-byte č make 1200 bytes. The expected description is the first 511
  // characters, that is 1022 bytes, so the limit counts characters and not bytes.
  for (int i = 0; i < 600; ++i) longText += "č";
  dir.WithLanguage("long.lng", "[Language]\nDESC_LANGUAGE_DESCRIPTION=" + longText + "\n")
      .WithLanguage("none.lng", "[Language]\nName=x\n");
  const std::string description = ReadLanguageDescription(dir.LngDir() + "long.lng");
  EXPECT_EQ(description, longText.substr(0, 511 * 2));
  EXPECT_EQ(ReadLanguageDescription(dir.LngDir() + "none.lng"), "");
  // A file without the key and a file that does not exist both give an empty string, not an error.
  EXPECT_EQ(ReadLanguageDescription(dir.LngDir() + "absent.lng"), "");
}

TEST(LngFile, RefusesFilesItCannotReadOrThatAreTooLarge) {
  testing::ProgramDir dir;
  // The value alone is kLngMaxFileBytes long, so with the header and the key the file is over the
  // limit.
  dir.WithLanguage("huge.lng", "[Texts]\nIDS_A=" + std::string(kLngMaxFileBytes, 'x') + "\n");
  EXPECT_FALSE(LngFile::Load(dir.LngDir() + "huge.lng"));
  EXPECT_FALSE(LngFile::Load(dir.LngDir() + "absent.lng"));
  // The path of the language directory itself is a directory, which Load must also refuse.
  EXPECT_FALSE(LngFile::Load(dir.LngDir()));  // a directory
}

}  // namespace
}  // namespace tarimetar
