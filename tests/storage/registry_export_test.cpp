/*
 * Tests of the registry export reader and writer. ParseRegistryExport takes the raw bytes of a
 * REGEDIT4 or Version 5 export. It returns the detected format, the values it understood as
 * entries (key, name, typed StoredValue and source line), and the rejected lines with their
 * reasons. Bad lines are skipped without losing the good lines around them. FormatRegistryExport
 * output is parsed back to check a round trip. SetRegistryEntry, RemoveRegistryEntry and
 * FindRegistryEntry are checked for matching that ignores letter case.
 */
#include "storage/registry_export.h"

#include <gtest/gtest.h>

namespace tarimetar {
namespace {

// UTF-16LE with a byte-order mark, for text of the Basic Multilingual Plane.
std::string Utf16LeWithBom(std::u16string_view text) {
  // The bytes FF FE open the text, then each 16-bit unit is written low byte first, so u'A'
  // (0x0041) becomes 41 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Finds an entry by exact name. When it is absent, the helper records a failure and returns a
// static placeholder, so the caller's EXPECT still reads a valid object.
const RegistryEntry& Only(const RegistryExport& parsed, std::string_view name) {
  for (const RegistryEntry& entry : parsed.entries) {
    if (entry.name == name) return entry;
  }
  static const RegistryEntry kMissing{"", "<missing>", StoredValue::Text("<missing>"), 0};
  ADD_FAILURE() << "no value " << name;
  return kMissing;
}

TEST(RegistryExportTest, ReadsEveryKindFromARegedit4Export) {
  // Covers a comment line, a dword, a string with escaped backslashes and quotes, and a hex value
  // continued onto the next line by a trailing backslash. It also covers an empty hex value and
  // spaces around '='.
  const std::string text =
      "REGEDIT4\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\r\n"
      "\"WindowPosX\"=dword:0000000f\r\n"
      "\"ConnectSoundDat\"=\"C:\\\\Zvuk\\\\\\\"alo\\\".wav\"\r\n"
      "\"ImpulseCost\"=hex:1b,2f,dd,24,06,81,d1,\\\r\n"
      "  3f\r\n"
      "\"Empty\"=hex:\r\n"
      "\"Viewer\" = \"x\"\r\n";
  const RegistryExport parsed = ParseRegistryExport(text);
  EXPECT_EQ(parsed.format, RegistryFormat::Regedit4);
  EXPECT_TRUE(parsed.badLines.empty());
  // The five entries are WindowPosX, ConnectSoundDat, ImpulseCost, Empty and Viewer. The comment
  // line and the continuation line add none.
  ASSERT_EQ(parsed.entries.size(), 5U);
  EXPECT_EQ(parsed.entries[0].key, kOptionsKey);
  EXPECT_EQ(Only(parsed, "WindowPosX").value.dword, 15U);
  EXPECT_EQ(Only(parsed, "ConnectSoundDat").value.text, "C:\\Zvuk\\\"alo\".wav");
  EXPECT_EQ(Only(parsed, "ImpulseCost").value.bytes,
            (std::vector<std::uint8_t>{0x1b, 0x2f, 0xdd, 0x24, 0x06, 0x81, 0xd1, 0x3f}));
  EXPECT_EQ(Only(parsed, "ImpulseCost").line, 7);
  EXPECT_EQ(Only(parsed, "Empty").value.kind, StoredValue::Kind::Binary);
  EXPECT_TRUE(Only(parsed, "Empty").value.bytes.empty());
}

TEST(RegistryExportTest, ReadsAVersion5ExportInUtf16) {
  // hex(1) holds a string as raw UTF-16LE bytes. The parser converts them to UTF-8 and drops the
  // terminating zero unit, giving the three characters checked below.
  const std::string bytes = Utf16LeWithBom(
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\r\n"
      u"\"Program1\"=\"C:\\\\Programi\\\\Međumrežje.exe\"\r\n"
      u"\"LanguageFile\"=hex(1):c5,00,0d,00,0a,00,00,00\r\n"
      u"\"Alarm\"=dword:00000001\r\n");
  const RegistryExport parsed = ParseRegistryExport(bytes);
  EXPECT_EQ(parsed.format, RegistryFormat::Version5);
  EXPECT_TRUE(parsed.badLines.empty());
  EXPECT_EQ(Only(parsed, "Program1").value.text, "C:\\Programi\\Međumrežje.exe");
  EXPECT_EQ(Only(parsed, "LanguageFile").value.text, "Å\r\n");
  EXPECT_EQ(Only(parsed, "Alarm").value.dword, 1U);
}

TEST(RegistryExportTest, SingleByteExportsAreDecodedUnlessTheStoreSaysUtf8) {
  // With no encoding argument, a single-byte export is converted to UTF-8 as legacy text. With
  // RegistryTextEncoding::Utf8 the same bytes pass through unchanged.
  const std::string bytes = "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"Name\"=\"Me\xF0ugradska\"\n";
  EXPECT_EQ(Only(ParseRegistryExport(bytes), "Name").value.text, "Međugradska");
  EXPECT_EQ(Only(ParseRegistryExport(bytes, RegistryTextEncoding::Utf8), "Name").value.text,
            "Me\xF0ugradska");
}

// One malformed value line, and the exact reason text the parser must report for it.
struct BadLineCase {
  const char* line;
  const char* reason;
};

class RegistryBadLineTest : public ::testing::TestWithParam<BadLineCase> {};

// Each bad line is reported with its number; the good lines around it stay.
TEST_P(RegistryBadLineTest, IsReportedAndSkipped) {
  const std::string text = std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n") +
                           "\"Before\"=dword:00000001\n" + GetParam().line + "\n\"After\"=\"ok\"\n";
  const RegistryExport parsed = ParseRegistryExport(text);
  ASSERT_EQ(parsed.badLines.size(), 1U) << GetParam().line;
  EXPECT_EQ(parsed.badLines[0].line, 5);
  EXPECT_EQ(parsed.badLines[0].reason, GetParam().reason);
  ASSERT_EQ(parsed.entries.size(), 2U);
  EXPECT_EQ(parsed.entries[1].name, "After");
}

// A nine-digit dword overflows 32 bits. The hex(7) and hex(b) kinds, '-' deletions and the '@'
// default value are rejected rather than read.
INSTANTIATE_TEST_SUITE_P(Lines, RegistryBadLineTest,
                         ::testing::Values(BadLineCase{"\"Torn\"=\"no end", "bad text value"},
                                           BadLineCase{"\"Torn", "unterminated value name"},
                                           BadLineCase{"\"Trailing\"=\"a\" b", "bad text value"},
                                           BadLineCase{"\"Big\"=dword:123456789", "bad dword value"},
                                           BadLineCase{"\"NotHex\"=dword:0000000g", "bad dword value"},
                                           BadLineCase{"\"Multi\"=hex(7):41,00,00,00",
                                                       "unsupported value kind hex(7)"},
                                           BadLineCase{"\"Qword\"=hex(b):01,00,00,00,00,00,00,00",
                                                       "unsupported value kind hex(b)"},
                                           BadLineCase{"\"Bytes\"=hex:1,2g", "bad hex bytes"},
                                           BadLineCase{"\"Gone\"=-", "value deletion not supported"},
                                           BadLineCase{"\"NoEquals\" dword:1", "no '=' after the value name"},
                                           BadLineCase{"@=\"default\"", "default value not supported"},
                                           BadLineCase{"\"Kind\"=blob:00", "unrecognised value"},
                                           BadLineCase{"garbage", "not a key or a value"}));

TEST(RegistryExportTest, KeyProblemsAndMissingHeaderAreReported) {
  const std::string text =
      "[HKEY_CURRENT_USER\\A]\n"    // 1: no header
      "\"One\"=dword:00000001\n"    // 2
      "[-HKEY_CURRENT_USER\\B]\n"   // 3: deletion
      "\"Two\"=dword:00000002\n"    // 4: outside a key
      "[HKEY_CURRENT_USER\\C\n"     // 5: unterminated
      "[HKEY_CURRENT_USER\\D\\]\n"  // 6
      "\"Three\"=hex:01,\\\n";      // 7: file ends inside the value
  const RegistryExport parsed = ParseRegistryExport(text);
  EXPECT_EQ(parsed.format, RegistryFormat::Unknown);
  std::vector<int> lines;
  for (const RegistryBadLine& bad : parsed.badLines) lines.push_back(bad.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 7}));
  ASSERT_EQ(parsed.entries.size(), 1U);
  EXPECT_EQ(parsed.entries[0].key, "HKEY_CURRENT_USER\\A");
}

TEST(RegistryExportTest, WrittenExportReadsBackTheSame) {
  // Multiplying by 7 makes neighbouring bytes differ and wraps past 255. At three characters per
  // byte, 100 bytes cannot fit one line, so the writer must continue the value across lines.
  std::vector<std::uint8_t> longBytes(100);
  for (std::size_t i = 0; i < longBytes.size(); ++i) longBytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<RegistryEntry> entries{
      {std::string(kOptionsKey), "WindowPosX", StoredValue::Dword(0xFFFFFFFFU), 0},
      {"HKEY_CURRENT_USER\\Other", "Name", StoredValue::Text("\"quoted\" C:\\dir\\"), 0},
      {std::string(kOptionsKey), "Path", StoredValue::Text("Međugradska ž"), 0},
      {std::string(kOptionsKey), "Lines", StoredValue::Text("first\r\nsecond"), 0},
      {std::string(kOptionsKey), "Long", StoredValue::Binary(longBytes), 0},
      {std::string(kOptionsKey), "Empty", StoredValue::Binary({}), 0},
      {std::string(kOptionsKey), "EmptyText", StoredValue::Text(""), 0},
  };
  const std::string text = FormatRegistryExport(entries);
  // Output starts with the REGEDIT4 header, a blank line and the first entry's key. Dwords are
  // written as eight lowercase hex digits.
  EXPECT_TRUE(text.starts_with("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n"));
  EXPECT_NE(text.find("\"WindowPosX\"=dword:ffffffff\n"), std::string::npos);
  // Each line, measured without its newline, must be at most 80 characters. This forces the long
  // hex value to wrap.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    EXPECT_LE(end - at, 80U) << "long line at " << at;
  }

  // The writer emits UTF-8, so the text is read back as UTF-8. Otherwise 'Međugradska ž' would be
  // converted a second time.
  const RegistryExport parsed = ParseRegistryExport(text, RegistryTextEncoding::Utf8);
  EXPECT_TRUE(parsed.badLines.empty());
  ASSERT_EQ(parsed.entries.size(), entries.size());
  for (const RegistryEntry& expected : entries) {
    const RegistryEntry* got = FindRegistryEntry(parsed.entries, expected.key, expected.name);
    ASSERT_NE(got, nullptr) << expected.name;
    EXPECT_EQ(got->value.kind, expected.value.kind) << expected.name;
    EXPECT_EQ(got->value.dword, expected.value.dword) << expected.name;
    EXPECT_EQ(got->value.text, expected.value.text) << expected.name;
    EXPECT_EQ(got->value.bytes, expected.value.bytes) << expected.name;
  }
}

// SetRegistryEntry replaces a value whose key and name match regardless of case. It keeps the
// stored spelling of the name but takes the new value. RemoveRegistryEntry matches the same way
// and returns true when it removed something.
TEST(RegistryExportTest, NamesCompareWithoutLetterCase) {
  std::vector<RegistryEntry> entries;
  SetRegistryEntry(entries, {"HKEY_CURRENT_USER\\A", "WindowPosX", StoredValue::Dword(1), 0});
  SetRegistryEntry(entries, {"hkey_current_user\\a", "windowposx", StoredValue::Dword(2), 0});
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].name, "WindowPosX");
  EXPECT_EQ(entries[0].value.dword, 2U);
  EXPECT_TRUE(RemoveRegistryEntry(entries, "HKEY_CURRENT_USER\\A", "WINDOWPOSX"));
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace tarimetar
