/*
 * Drives the pppd-based dial-up code against a FakeSystem that plants peer files, devices,
 * processes, lock files and ppp interfaces under a sysroot. PppdLineTest opens a PppdTelephonyLine
 * on that sysroot and records every call and state pair its callback reports. Each test changes
 * the fake system and then calls Poll, so states change only at a poll. The last test builds a
 * DialupWatcher from the pppd connections and entries plus recording fakes, and drives it with
 * OnTick through the phases of one connection.
 */
#include <gtest/gtest.h>

#include "domain/dialup/dialup_watcher.h"
#include "domain/dialup/link_control.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/pppd_dialup.h"
#include "platform/linux/pppd_line.h"
#include "tests/domain/dialup/watcher_fixture.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

using Events = std::vector<std::pair<CallHandle, CallState>>;

class PppdLineTest : public ::testing::Test {
 protected:
  // A peer entry named provider whose options name /dev/modem, with the modem and the pppd binary
  // present: what the later tests need for Open to succeed.
  void InstallModemAndPppd() const {
    system.Peer("provider", "connect 'chat -T 1 -f /etc/chatscripts/pap'\n/dev/modem\n");
    system.Write("/dev/modem", "");
    system.Write("/usr/sbin/pppd", "");
  }
  // Every state change the line reports is appended to events in the order reported.
  bool Open() {
    return line.Open([this](CallHandle call, CallState state) { events.emplace_back(call, state); });
  }

  FakeSystem system;
  // Declared after system, so the sysroot already exists when the line is built from it.
  PppdTelephonyLine line{system.Sysroot()};
  Events events;
};

TEST_F(PppdLineTest, OpeningFailsWithoutPppdOrModem) {
  EXPECT_FALSE(Open());  // an empty system
  system.Peer("provider", "/dev/modem\n");
  system.Write("/dev/modem", "");
  EXPECT_FALSE(Open());  // no pppd installed
  system.Write("/usr/sbin/pppd", "");
  system.Remove("/dev/modem");
  EXPECT_FALSE(Open());  // the first entry's modem is not there
  // Once a-first exists it is taken as the first entry, so provider's modem no longer counts.
  system.Peer("a-first", "noauth\n");
  system.Write("/dev/modem", "");
  EXPECT_FALSE(Open());  // the first entry names no modem
  system.Remove("/etc/ppp/peers/a-first");
  EXPECT_TRUE(Open());
  EXPECT_EQ(line.Device(), "/dev/modem");
}

TEST_F(PppdLineTest, CallStatesFollowThePppdOnTheModem) {
  InstallModemAndPppd();
  ASSERT_TRUE(Open());
  line.Poll();
  system.Pppd(900, {"/dev/ttyS5", "noauth"});  // another modem: not line 0
  line.Poll();
  EXPECT_TRUE(events.empty());

  // Call handles count up per call: this pppd becomes call 1 and the next one becomes call 2.
  system.Pppd(901, {"call", "provider"});
  line.Poll();
  line.Poll();
  // An interface that is not yet up adds no state; Connected waits for InterfaceUp.
  system.Interface("ppp1", 901, false);
  line.Poll();
  system.InterfaceUp("ppp1", true);
  line.Poll();
  // Ending pppd yields Disconnected then Idle in one poll, and a new pppd whose interface is
  // already up yields Dialing and Connected together in the next poll.
  system.EndProcess(901);
  line.Poll();
  system.Pppd(902, {"call", "provider"});
  system.Interface("ppp1", 902, true);
  line.Poll();
  EXPECT_EQ(events, (Events{{1, CallState::Dialing},
                            {1, CallState::Connected},
                            {1, CallState::Disconnected},
                            {1, CallState::Idle},
                            {2, CallState::Dialing},
                            {2, CallState::Connected}}));
  // After Close, the end of pppd is no longer reported, so the count stays at six.
  line.Close();
  system.EndProcess(902);
  line.Poll();
  EXPECT_EQ(events.size(), 6u);
}

TEST_F(PppdLineTest, ADemandPppdCallsOnlyWhileItHoldsTheModem) {
  InstallModemAndPppd();
  // A demand pppd with its interface up but no lock on the modem is waiting, not calling.
  system.Pppd(903, {"call", "provider", "demand"});
  system.Interface("ppp0", 903, true);
  ASSERT_TRUE(Open());
  line.Poll();
  EXPECT_TRUE(events.empty());  // waiting for traffic is no call

  // The lock file holding the pppd's pid, together with a chat child of that pppd, marks the dial.
  system.Write("/run/lock/LCK..modem", "       903\n");  // traffic: pppd dials
  system.Process(904, 903, {"/bin/sh", "-c", "chat -T 1 -f /etc/chatscripts/pap"});
  line.Poll();
  EXPECT_EQ(events, (Events{{1, CallState::Dialing}}));
  // With chat gone but the lock still held the call becomes Connected; once the lock is removed
  // the call ends with Disconnected and Idle.
  system.EndProcess(904);
  line.Poll();
  system.Remove("/run/lock/LCK..modem");
  line.Poll();
  line.Poll();
  EXPECT_EQ(events, (Events{{1, CallState::Dialing},
                            {1, CallState::Connected},
                            {1, CallState::Disconnected},
                            {1, CallState::Idle}}));
}

// The dial-up watcher over a fake system: the count begins at
// authentication with the entry's type and ends when pppd is gone.
TEST(PppdDetectionTest, TheWatcherCountsAPppdConnectionThroughItsPhases) {
  FakeSystem system;
  system.Peer("hinet", "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0,77100000\"\n");
  system.Write("/etc/chatscripts/pap", "'' ATZ OK ATDT\\T CONNECT ''\n");
  CounterSettings settings;
  settings.ConnectSoundDat = "spojeno.wav";
  CounterFlags flags;
  AssociationList associations;
  RecordingActions actions(flags);
  PppdDialupConnections connections(system.Sysroot());
  PppdDialupEntries entries(system.Sysroot());
  DialupLinkControl control(connections);
  PppdConnectPress press;
  FakeClock clock(EncodeDateTime(2026, 12, 13, 21, 0, 0));  // a Sunday
  RecordingViewObserver observer;
  CounterView view = ObservedView(observer);
  RecordingSoundPlayer sound;
  BuiltinTexts texts;
  DialupWatcher watcher(settings, flags, associations, actions,
                        {connections, entries, control, press, clock, view, sound, texts});

  // The pending press is consumed on the first tick that sees pppd, but counting does not begin
  // until the interface appears, even while it is down.
  flags.pendingConnectPress = true;
  system.Pppd(321, {"call", "hinet"});
  watcher.OnTick();
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(actions.currentType, 12);  // "HiNet (vikend)"
  EXPECT_FALSE(flags.pendingConnectPress);

  system.Interface("ppp0", 321, false);
  watcher.OnTick();
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount"}));

  // The connect sound is played only once the interface is up.
  system.InterfaceUp("ppp0", true);
  watcher.OnTick();
  EXPECT_EQ(sound.played, (std::vector<std::string>{"spojeno.wav"}));

  system.EndProcess(321);
  watcher.OnTick();
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount", "EndCount"}));
}

}  // namespace
}  // namespace tarimetar
