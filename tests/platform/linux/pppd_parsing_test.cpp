#include <gtest/gtest.h>

#include "platform/linux/pppd/chat.h"
#include "platform/linux/pppd/words.h"

namespace tarimetar {
namespace {

using Words = std::vector<std::string>;

TEST(PppdWordsTest, OptionFilesQuoteEscapeAndComment) {
  EXPECT_EQ(SplitOptionWords("# a comment\nuser \"my name\" # trailing\n"
                             "connect 'chat -v'\tnoauth a#b\n"),
            (Words{"user", "my name", "connect", "chat -v", "noauth", "a#b"}));
  EXPECT_EQ(SplitOptionWords(R"(a\ b "\\T" \T x\x41\101 long\
word "")"),
            (Words{"a b", R"(\T)", R"(\T)", "xAA", "longword", ""}));
}

TEST(PppdWordsTest, ShellCommandLines) {
  EXPECT_EQ(SplitShellCommand(R"(/usr/sbin/chat -v '' ATZ OK "ATDT 123")"),
            (Words{"/usr/sbin/chat", "-v", "", "ATZ", "OK", "ATDT 123"}));
  EXPECT_EQ(SplitShellCommand("LANG=C exec chat -f x 2>/dev/null; echo done"),
            (Words{"chat", "-f", "x"}));
  EXPECT_EQ(SplitShellCommand(R"(chat >>log -v ATDT\T "a\"b" 'c\d' e\ f)"),
            (Words{"chat", "-v", R"(ATDT\T)", R"(a"b)", R"(c\d)", "e f"}));
  EXPECT_EQ(SplitShellCommand("chat 'unterminated"), std::nullopt);
}

TEST(PppdWordsTest, ChatScriptsKeepEscapesForChat) {
  EXPECT_EQ(SplitChatScript("# comment ATDT1\n"
                            "ABORT BUSY ABORT 'NO CARRIER'\n"
                            "  # indented comment\n"
                            "OK-AT-OK \"ATDT\\T\" CONNECT \\d\\c\n"),
            (Words{"ABORT", "BUSY", "ABORT", "NO CARRIER", "OK-AT-OK", "ATDT\\T", "CONNECT",
                   "\\d\\c"}));
}

TEST(ChatCommandTest, OptionsAsChatReadsThem) {
  const auto chat = ParseChatCommand(
      {"/usr/sbin/chat", "-vs", "-t15", "-r", "/var/log/report", "-T", "555", "-U77", "", "AT"});
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->phone, "555");
  EXPECT_EQ(chat->phone2, "77");
  EXPECT_EQ(chat->reportFile, "/var/log/report");
  EXPECT_EQ(chat->script, (Words{"", "AT"}));

  EXPECT_EQ(ParseChatCommand({"chat", "-vT", "1", "-f", "f"})->scriptFile, "f");
  EXPECT_EQ(ParseChatCommand({"chat", "-x"}), std::nullopt);
  EXPECT_EQ(ParseChatCommand({"chat", "-T"}), std::nullopt);
  EXPECT_EQ(ParseChatCommand({"/etc/ppp/dialer", "ATDT1"}), std::nullopt);
}

TEST(ChatCommandTest, SendStringsResolveChatEscapes) {
  ChatCommand chat;
  EXPECT_EQ(ChatSendText(R"(ATDT\T)", chat), R"(ATDT\T)");
  chat.phone = "0,123";
  chat.phone2 = "9";
  EXPECT_EQ(ChatSendText(R"(\d\pATDT\T\U\c)", chat), "ATDT0,1239");
  EXPECT_EQ(ChatSendText(R"(ATDT\\T\s\101^M)", chat), "ATDT\\T A\r");
}

TEST(ChatCommandTest, OnlyPairedSendsAreSent) {
  EXPECT_EQ(ChatSends({"ABORT", "BUSY", "SAY", "ATDT9", "TIMEOUT", "30", "", "ATZ", "OK",
                       "ATDT1", "CONNECT"}),
            (Words{"ATZ", "ATDT1"}));
}

TEST(ChatCommandTest, DialStringsOfAtCommands) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases{
      {"ATDT123", "123"},
      {"atdp 01 234", "01 234"},
      {"ATX3DT0,777", "0,777"},
      {"AT&FE0V1&D2&C1S0=0DT55", "55"},
      {"AT+CGDCONT=1,\"IP\",\"web.d\";DT*99#", "*99#"},
      {"ATD*99#;", "*99#"},
      {"  ATDT 76222222", "76222222"},
      {"AT&D2", std::nullopt},
      {"ATZ", std::nullopt},
      {"DT123", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [command, dial] : cases) EXPECT_EQ(DialStringOf(command), dial) << command;
}

TEST(ChatCommandTest, ConnectSpeedOfTheLastReport) {
  EXPECT_EQ(ReportedConnectSpeed("chat:  Dec 14 10:00:00 CONNECT 46667/ARQ/V90\n"), 46667);
  EXPECT_EQ(ReportedConnectSpeed("CONNECT 28800\nchat:  CONNECT 64000\r\n"), 64000);
  EXPECT_EQ(ReportedConnectSpeed("CONNECT 28800\nCONNECT\n"), std::nullopt);
  EXPECT_EQ(ReportedConnectSpeed("CONNECT 28800\nDISCONNECT 5\n"), 28800);
  EXPECT_EQ(ReportedConnectSpeed(""), std::nullopt);
}

}  // namespace
}  // namespace tarimetar
