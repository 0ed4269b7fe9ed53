// The player writes a fake system that the counter's own pppd reader reads
// as the calls the scenario describes. Steps are run one at a time and the
// system is read between them.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/linux/pppd/chat.h"
#include "platform/linux/pppd/link_facts.h"
#include "platform/linux/pppd/links.h"
#include "sim/fake_root.h"
#include "sim/player.h"
#include "sim/scenario.h"

namespace tarimetar::sim {
namespace {

namespace fs = std::filesystem;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarimetar-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // mkdtemp replaced the XXXXXX in place, so pattern now holds the path of the created
    // directory. TMPDIR is used unless it is unset or empty.
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Reads the scenario, prepares the root and makes a player with no linger.
  void Load(const std::string& text, double scale = 1) {
    // An ASSERT inside this void helper only returns from Load, not from the test. errors.front()
    // is evaluated only when the parse failed, so it never reads an empty list.
    const ScenarioParse parsed = ParseScenario(text);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    scenario_ = parsed.scenario;
    std::string error;
    ASSERT_TRUE(FakeRoot(root_).Prepare(scenario_.peers, error)) << error;
    PlayerOptions options;
    options.scale = scale;
    options.linger = std::chrono::milliseconds(0);
    // The player writes into events_ and warnings_, which the tests search afterwards. Each test
    // assigns fake_ a FakeRoot over root_ before calling Load, because the fixture starts it with
    // an empty path.
    player_ = std::make_unique<Player>(fake_, scenario_, options, events_, warnings_, stop_);
  }

  void Step(const std::string& line) {
    const ScenarioParse parsed = ParseScenario(PeerLines() + line);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    player_->Run(parsed.scenario.steps.at(0));
  }

  std::string PeerLines() const {
    std::string lines;
    // Only the name, number and demand/multilink flags are written back; speed and device are left
    // out because only the reparsed step is used.
    for (const PeerDefinition& p : scenario_.peers) {
      lines += "peer " + p.name + " number " + p.number + (p.demand ? " demand" : "") +
               (p.multilink ? " multilink" : "") + "\n";
    }
    return lines;
  }

  // Each call reads the fake root afresh through the counter's own pppd scanner.
  std::vector<PppdConnection> Scan() const { return PppdScanner(PppdRoot(root_)).Scan(); }

  std::string Read(const std::string& path) const { return PppdRoot(root_).ReadFile(path).value_or("<none>"); }

  std::string root_;
  FakeRoot fake_{""};
  Scenario scenario_;
  std::ostringstream events_;
  std::ostringstream warnings_;
  // Handed to the player as its stop flag; these tests never set it.
  volatile std::sig_atomic_t stop_ = 0;
  std::unique_ptr<Player> player_;
};

TEST_F(PlayerTest, ACallGoesThroughItsStatesAndLeavesNothingBehind) {
  fake_ = FakeRoot(root_);
  Load("peer provider number 0,77100000 speed 53333\n");
  // The peer's number is written where the counter's chat reader finds it, in the same form the
  // scenario gave.
  EXPECT_EQ(ReadPeerNumber(PppdRoot(root_), "provider").number, "0,77100000");
  EXPECT_TRUE(Scan().empty());

  Step("dial provider");
  auto links = Scan();
  ASSERT_EQ(links.size(), 1U);
  EXPECT_EQ(links[0].link.state, PppdLinkState::Dialing);
  EXPECT_EQ(links[0].link.entryName, "provider");
  EXPECT_EQ(links[0].link.options.device, "/dev/ttyS0");

  Step("auth provider");
  links = Scan();
  ASSERT_EQ(links.size(), 1U);
  EXPECT_EQ(links[0].link.state, PppdLinkState::Authenticating);
  EXPECT_EQ(links[0].link.interfaceName, "ppp0");
  EXPECT_EQ(ReportedLinkSpeed(PppdRoot(root_), links[0].link), 53333);

  Step("up provider rx 10000 tx 2000");
  EXPECT_EQ(Scan().at(0).link.state, PppdLinkState::Connected);
  EXPECT_EQ(InterfaceIpv4(PppdRoot(root_), "ppp0"), "10.64.64.1");
  Step("wait 0.5");
  // 10000 bytes/s for half a second, written at least every 0.2 s.
  const std::uint64_t written = std::stoull(Read("/sys/class/net/ppp0/statistics/rx_bytes"));
  EXPECT_GE(written, 3000U);
  EXPECT_LT(written, 20000U);
  Step("hangup provider");
  // The last "ended provider" event is cut out, and stoull reads the digits after "rx=" up to the
  // first non-digit.
  const std::string ended = events_.str().substr(events_.str().find("ended provider"));
  const std::uint64_t rx = std::stoull(ended.substr(ended.find("rx=") + 3));
  // The final rx reported at hangup is at least the counter value read from sysfs earlier.
  EXPECT_GE(rx, written);
  EXPECT_TRUE(Scan().empty());
  // A hangup must remove both pid files, the tty lock and the interface directory.
  for (const char* gone : {"/run/ppp0.pid", "/run/ppp-provider.pid", "/run/lock/LCK..ttyS0", "/sys/class/net/ppp0"}) {
    EXPECT_FALSE(PppdRoot(root_).Exists(gone)) << gone;
  }
  EXPECT_NE(events_.str().find("ended provider reason=hangup rx=" + std::to_string(rx)), std::string::npos)
      << events_.str();
}

TEST_F(PlayerTest, BusyDropAndStepsOutOfTurn) {
  fake_ = FakeRoot(root_);
  Load("peer provider number 77100000\n");
  Step("auth provider");  // not dialing: skipped with a warning
  EXPECT_NE(warnings_.str().find("line 2: auth provider skipped: not dialing"), std::string::npos)
      << warnings_.str();
  Step("dial provider");
  Step("busy provider");
  EXPECT_TRUE(Scan().empty());
  // A busy line ends the dial with nothing left for the scanner; only the chat report holds
  // "BUSY".
  EXPECT_EQ(Read("/var/log/chat-provider.report"), "BUSY\n");
  Step("dial provider");
  Step("auth provider");
  Step("drop provider");
  EXPECT_TRUE(Scan().empty());
  EXPECT_NE(events_.str().find("reason=drop"), std::string::npos);
}

TEST_F(PlayerTest, ASecondChannelJoinsTheBundleAndLeaves) {
  fake_ = FakeRoot(root_);
  Load("peer isdn number 77300000 speed 64000 multilink\n");
  EXPECT_EQ(scenario_.peers[0].speed, 64000);
  Step("dial isdn");
  Step("auth isdn");
  Step("up isdn");
  Step("join isdn");
  auto links = Scan();
  ASSERT_EQ(links.size(), 1U);
  ASSERT_EQ(links[0].furtherLinks.size(), 1U);
  EXPECT_EQ(links[0].furtherLinks[0].state, PppdLinkState::Connected);
  const PppdRoot root(root_);
  // Each of the two channels reports the peer's 64000, so the bundle sums to 128000.
  EXPECT_EQ(ReportedLinkSpeed(root, links[0].link) + ReportedLinkSpeed(root, links[0].furtherLinks[0]), 128000);
  Step("leave isdn");
  EXPECT_TRUE(Scan().at(0).furtherLinks.empty());
}

TEST_F(PlayerTest, ADemandPeerWaitsDialsAndWaitsAgain) {
  fake_ = FakeRoot(root_);
  Load("peer od number 76210000 demand\n");
  Step("start od");
  EXPECT_TRUE(Scan().at(0).link.waitingOnDemand);
  Step("dial od");
  EXPECT_EQ(Scan().at(0).link.state, PppdLinkState::Dialing);
  Step("auth od");
  // A demand peer becomes Connected on auth without an "up" step, and after a hangup its pppd
  // stays, waiting on demand again, until "stop".
  EXPECT_EQ(Scan().at(0).link.state, PppdLinkState::Connected);
  Step("hangup od");
  ASSERT_EQ(Scan().size(), 1U);
  EXPECT_TRUE(Scan().at(0).link.waitingOnDemand);
  Step("stop od");
  EXPECT_TRUE(Scan().empty());
}

TEST_F(PlayerTest, AHangupRequestEndsThePeersPppd) {
  fake_ = FakeRoot(root_);
  Load("peer a number 1\npeer od number 2 demand\n");
  Step("dial a");
  Step("auth a");
  Step("start od");
  // An empty hangup request file is written for each peer. The wait step lets the player notice
  // the requests, and a handled request file is removed.
  ASSERT_TRUE(fake_.Write(FakeRoot::HangupRequest("a"), ""));
  ASSERT_TRUE(fake_.Write(FakeRoot::HangupRequest("od"), ""));  // poff ends a demand pppd too
  Step("wait 0.2");
  EXPECT_TRUE(Scan().empty());
  EXPECT_FALSE(fake_.Exists(FakeRoot::HangupRequest("a")));
  EXPECT_NE(events_.str().find("ended a reason=request"), std::string::npos) << events_.str();
}

TEST_F(PlayerTest, TheScaleShortensOnlyTimeWithoutACall) {
  fake_ = FakeRoot(root_);
  Load("peer a number 1\n", 50);
  const auto timed = [this](const std::string& step) {
    const auto start = std::chrono::steady_clock::now();
    Step(step);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // At scale 50, "wait 10" with no call lasts 10 / 50 = 0.2 s; the 2 s bound leaves room for a
  // slow machine.
  EXPECT_LT(timed("wait 10"), 2.0);  // idle: 0.2 s at 50x
  Step("dial a");
  EXPECT_LT(timed("wait 10"), 2.0);  // dialing is not charged either
  Step("auth a");
  Step("up a rx 100");
  EXPECT_GE(timed("wait 0.5"), 0.5);  // a call is never shortened...
  Step("hangup a");
  const std::string ended = events_.str().substr(events_.str().find("ended a"));
  const std::uint64_t rx = std::stoull(ended.substr(ended.find("rx=") + 3));
  // 100 bytes/s for 0.5 s is 50 bytes; at 50x that is 2500.
  EXPECT_GE(rx, 2500U);  // ...but carries 50x the bytes
}

}  // namespace
}  // namespace tarimetar::sim
