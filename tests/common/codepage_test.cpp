#include "common/codepage.h"

#include <gtest/gtest.h>

namespace tarimetar {
namespace {

TEST(Codepage, CroatianLettersRoundTrip) {
  const std::string utf8 = "Međugradska čćžšđ ČĆŽŠĐ";
  const std::string ansi = Utf8ToCp1250(utf8);
  EXPECT_EQ(ansi.size(), 23u);
  EXPECT_EQ(static_cast<unsigned char>(ansi[2]), 0xF0);  // đ
  EXPECT_EQ(Cp1250ToUtf8(ansi), utf8);
}

TEST(Codepage, UnmappableCharactersAreReplaced) {
  EXPECT_EQ(Utf8ToCp1250("a\xE2\x82\xACz"), "a\x80z");  // the euro sign exists
  EXPECT_EQ(Utf8ToCp1250("a\xE6\x97\xA5z"), "a?z");      // a CJK character does not
  EXPECT_EQ(Utf8ToCp1250("a\xFFz"), "a?z");              // invalid UTF-8
  EXPECT_EQ(Cp1250ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");   // 0x81 has no character
}

TEST(Codepage, TruncatesByWindows1250Bytes) {
  // 20 characters with "đ" still fit 20 bytes.
  const std::string name = "đđđđđđđđđđđđđđđđđđđđđđ";  // 22 characters
  const std::string cut = TruncateUtf8ToCp1250Bytes(name, 20);
  EXPECT_EQ(Utf8ToCp1250(cut).size(), 20u);
  EXPECT_EQ(TruncateUtf8ToCp1250Bytes("abc", 20), "abc");
}

}  // namespace
}  // namespace tarimetar
