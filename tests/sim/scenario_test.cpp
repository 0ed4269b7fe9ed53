// The scenario reader: what it makes of valid text, and that every wrong
// line is refused with its number.
#include <gtest/gtest.h>

#include "sim/scenario.h"

namespace tarimetar::sim {
namespace {

TEST(ScenarioTest, ReadsPeersAndStepsWithCommentsAndBlankLines) {
  const ScenarioParse parsed = ParseScenario(
      "# a call\n"
      "peer provider number 0,77100000 speed 64000 device ttyI0 multilink\r\n"
      "peer od number 76210000 demand   # second peer\n"
      "\n"
      "\twait 2.5\n"
      "dial provider\n"
      "up provider tx 900 rx 5200\n"
      "up provider\n"
      "start od\n");
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
  const Scenario& s = parsed.scenario;
  ASSERT_EQ(s.peers.size(), 2U);
  EXPECT_EQ(s.peers[0].number, "0,77100000");
  EXPECT_EQ(s.peers[0].speed, 64000);
  EXPECT_EQ(s.peers[0].device, "ttyI0");
  EXPECT_TRUE(s.peers[0].multilink);
  EXPECT_FALSE(s.peers[0].demand);
  EXPECT_EQ(s.peers[1].device, "ttyS1");  // by position when not given
  // A peer line without "speed" gets 57600.
  EXPECT_EQ(s.peers[1].speed, 57600);
  EXPECT_TRUE(s.peers[1].demand);
  ASSERT_EQ(s.steps.size(), 5U);
  EXPECT_EQ(s.steps[0].action, Action::Wait);
  EXPECT_DOUBLE_EQ(s.steps[0].seconds, 2.5);
  EXPECT_EQ(s.steps[0].line, 5);
  EXPECT_EQ(s.steps[1].peer, "provider");
  EXPECT_EQ(s.steps[2].rxRate, 5200U);
  EXPECT_EQ(s.steps[2].txRate, 900U);
  // The second "up" gives no rates, so both stay 0.
  EXPECT_EQ(s.steps[3].rxRate, 0U);  // up without rates: no traffic
  EXPECT_EQ(s.steps[4].action, Action::Start);
}

TEST(ScenarioTest, RefusesWrongLinesNamingEach) {
  // p is multilink but not demand, and d is demand but not multilink, so "start p" and "join d"
  // each hit exactly one rule.
  const char* const peer = "peer p number 123 multilink\npeer d number 1 demand\n";
  struct Case {
    const char* line;
    const char* message;  // a part of the error
  };
  const Case cases[] = {
      {"fly p", "unknown step \"fly\""},
      {"wait", "wait SECONDS"},
      {"wait -1", "wait SECONDS"},
      {"wait 1e3", "wait SECONDS"},
      {"wait 86401", "wait SECONDS"},
      {"wait inf", "wait SECONDS"},
      {"wait 1 2", "wait SECONDS"},
      {"dial", "expected a peer name"},
      {"dial nobody", "no such peer"},
      {"dial p now", "unexpected \"now\""},
      {"up p rx", "up PEER"},
      {"up p rx -5", "up PEER"},
      {"up p rx 1000000001", "up PEER"},
      {"up p speed 5", "up PEER"},
      {"start p", "needs a demand peer"},
      {"join d", "needs a multilink peer"},
      {"peer x", "peer NAME number"},
      {"peer x number", "peer NAME number"},
      {"peer -x number 1", "not a peer name"},
      {"peer ../etc number 1", "not a peer name"},
      {"peer x number 1;rm", "not a number to dial"},
      {"peer p number 1", "peer defined twice"},
      {"peer x number 1 speed fast", "not a speed"},
      {"peer x number 1 device ../tty", "not a device name"},
      {"peer x number 1 loud", "unknown peer option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ScenarioParse parsed = ParseScenario(std::string(peer) + "wait 1\n" + c.line + "\n");
    ASSERT_EQ(parsed.errors.size(), 1U);
    // rfind with position 0 matches only at the start, so this checks a prefix.
    EXPECT_EQ(parsed.errors[0].rfind("line 4: ", 0), 0U) << parsed.errors[0];
    EXPECT_NE(parsed.errors[0].find(c.message), std::string::npos) << parsed.errors[0];
  }
}

TEST(ScenarioTest, ReportsEveryWrongLineAndNeedsAPeer) {
  EXPECT_EQ(ParseScenario("wait 1\n").errors, std::vector<std::string>{"no peer"});
  EXPECT_EQ(ParseScenario("").errors, std::vector<std::string>{"no peer"});
  const ScenarioParse parsed = ParseScenario("dial a\npeer a number 1\nbad\n");
  ASSERT_EQ(parsed.errors.size(), 2U);  // a peer must come before its steps
  EXPECT_EQ(parsed.errors[0].rfind("line 1: ", 0), 0U);
  EXPECT_EQ(parsed.errors[1].rfind("line 3: ", 0), 0U);
  std::string many;
  // The loop defines 17 peers, p0 to p16, which is more than the reader allows.
  for (int i = 0; i <= 16; ++i) many += "peer p" + std::to_string(i) + " number 1\n";
  EXPECT_NE(ParseScenario(many).errors.at(0).find("too many peers"), std::string::npos);
}

}  // namespace
}  // namespace tarimetar::sim
