/*
 * Tests PppdDialupConnections, which finds pppd connections by reading a FakeSystem's /proc, /run,
 * /sys, lock and peer files through PppdRoot. The scan yields each connection's entry name, device
 * and phase. A pppd process alone is earlier than authentication, and a pid file plus a down
 * interface means authenticating. An up interface means connected, except that for demand dialing
 * the modem lock and a running connect script decide. Later tests cover ordering, connect speed
 * from chat's report file through DialupLinkControl, multilink bundles, and the hang-up and dial
 * commands that PppdCommandsTest injects with a recording terminate function.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "domain/dialup/link_control.h"
#include "platform/linux/pppd_dialup.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

using Names = std::vector<std::string>;

// value() assumes the scan itself succeeded.
Names EntryNames(PppdDialupConnections& connections) {
  Names names;
  const std::vector<DialupConnection> list = connections.Enumerate().value();
  for (const DialupConnection& c : list) names.push_back(c.entryName);
  return names;
}

// What the scan reads of the system: a regular file's bytes, capped; nothing
// for what is missing or not a regular file, and a FIFO never blocks.
TEST(PppdRootTest, ReadsOnlyRegularFilesUpToTheCap) {
  FakeSystem system;
  // The length 14 is given so the embedded NULs are kept; the plain literal would stop at the
  // first one.
  system.Write("/proc/7/cmdline", std::string("pppd\0call\0isp\0", 14));
  system.Write("/big", std::string(PppdRoot::kMaxFileBytes + 5000, 'x'));
  ASSERT_EQ(::mkfifo((system.Root() + "/fifo").c_str(), 0600), 0);
  const PppdRoot root = system.Sysroot();
  EXPECT_EQ(root.ReadFile("/proc/7/cmdline"), std::string("pppd\0call\0isp\0", 14));
  // A file 5000 bytes over the cap is read cut to exactly kMaxFileBytes, not refused.
  EXPECT_EQ(root.ReadFile("/big").value_or("").size(), PppdRoot::kMaxFileBytes);
  // /proc/7 is a directory and /fifo a named pipe. Opening a FIFO for reading normally waits for a
  // writer, so this loop finishing also shows the read does not block.
  for (const char* absent : {"/missing", "/proc/7", "/fifo"}) {
    EXPECT_EQ(root.ReadFile(absent), std::nullopt) << absent;
  }
}

class PppdConnectionsTest : public ::testing::Test {
 protected:
  // provider uses /dev/ttyS0 at 115200 and isdn uses ttyI0 at 64000, each with its own chat report
  // file given by -r.
  PppdConnectionsTest() {
    system.Peer("provider", "connect 'chat -r /var/log/chat.report -f /etc/chatscripts/p'\n"
                            "/dev/ttyS0\n115200\n");
    system.Peer("isdn", "connect 'chat -r /var/log/isdn.report -f /etc/chatscripts/isdn'\n"
                        "ttyI0 multilink 64000\n");
  }

  FakeSystem system;
  // Declared after system, so it is built from a root that already exists.
  PppdDialupConnections connections{system.Sysroot()};
};

TEST_F(PppdConnectionsTest, QuestionsOfOneMomentShareOneScanUntilAHangUp) {
  system.Pppd(4242, {"call", "provider"});
  // With an hour of reuse, every question until a hang-up is answered from the first scan.
  connections.ReuseScansFor(std::chrono::hours(1));
  EXPECT_EQ(EntryNames(connections), Names{"provider"});

  system.EndProcess(4242);
  EXPECT_EQ(EntryNames(connections), Names{"provider"});  // the same moment
  // State still answers from the kept scan although the process files are gone.
  EXPECT_TRUE(connections.State(4242).has_value());

  system.Pppd(4343, {"call", "isdn"});
  connections.HangUp(4242);  // a hang-up looks at the system afresh
  EXPECT_EQ(EntryNames(connections), Names{"isdn"});

  // A zero reuse time makes every question scan afresh, so the ended 4343 disappears at once.
  connections.ReuseScansFor(std::chrono::milliseconds(0));
  system.EndProcess(4343);
  EXPECT_TRUE(EntryNames(connections).empty());
}

TEST_F(PppdConnectionsTest, AConnectionGoesThroughPppdsPhases) {
  EXPECT_EQ(connections.Enumerate()->size(), 0u);

  system.Pppd(4242, {"call", "provider"});
  auto list = connections.Enumerate().value();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].handle, 4242u);
  EXPECT_EQ(list[0].entryName, "provider");
  EXPECT_EQ(list[0].deviceType, "modem");
  EXPECT_EQ(list[0].deviceName, "/dev/ttyS0");
  // With only the process present, the phase is earlier than authentication.
  EXPECT_LT(connections.State(4242).value(), kDialupAuthenticate);

  system.Write("/run/ppp0.pid", "4242\n");  // pid file before the interface
  EXPECT_LT(connections.State(4242).value(), kDialupAuthenticate);
  system.InterfaceUp("ppp0", false);
  // The interface exists but is down, which reads as authenticating, still without an address.
  EXPECT_EQ(connections.State(4242), kDialupAuthenticate);
  EXPECT_EQ(connections.IpAddress(4242), "");

  system.InterfaceUp("ppp0", true);
  system.Write("/run/ppp0.ip", "10.64.64.64\n");
  // Up plus the .ip file gives connected, with that address.
  EXPECT_EQ(connections.State(4242), kDialupConnected);
  EXPECT_EQ(connections.IpAddress(4242), "10.64.64.64");

  system.EndProcess(4242);  // pppd gone; its files may linger
  EXPECT_EQ(connections.Enumerate()->size(), 0u);
  EXPECT_EQ(connections.State(4242), std::nullopt);
  EXPECT_EQ(connections.Links(4242), std::nullopt);
}

// With "demand" pppd keeps ppp0 up from its start; only while it holds the
// modem's UUCP lock is a call up.
TEST_F(PppdConnectionsTest, ADemandPppdIsConnectedOnlyWhileItHoldsTheModemLock) {
  system.Pppd(4242, {"call", "provider", "demand", "persist"});
  system.Interface("ppp0", 4242, true);
  EXPECT_EQ(EntryNames(connections), Names{"provider"});
  EXPECT_LT(connections.State(4242).value(), kDialupAuthenticate);

  struct LockCase {
    const char* file;
    std::string text;
    bool connected;
  };
  // The pid in a lock is text padded with spaces, and both /var/lock and /run/lock are read. The
  // lock counts only when it names the peer's device ttyS0 and holds exactly pppd's pid, with
  // nothing trailing the number.
  const LockCase cases[] = {
      {"/var/lock/LCK..ttyS0", "      4242\n", true},
      {"/run/lock/LCK..ttyS0", " 4242 ", true},
      {"/var/lock/LCK..ttyS0", "      4243\n", false},  // a stale lock or another program's
      {"/var/lock/LCK..ttyS0", std::string("\x92\x10\0\0", 4), false},  // binary, not pppd's
      {"/var/lock/LCK..ttyS1", "      4242\n", false},  // another modem
      {"/var/lock/LCK..ttyS0", "4242x\n", false},
  };
  for (const LockCase& lock : cases) {
    SCOPED_TRACE(lock.file + (" holding \"" + lock.text + "\""));
    system.Write(lock.file, lock.text);
    EXPECT_EQ(connections.State(4242) == kDialupConnected, lock.connected);
    // Each lock is removed before the next case, so cases never overlap.
    system.Remove(lock.file);
  }
  // With no lock left, the demand link is back before authentication.
  EXPECT_LT(connections.State(4242).value(), kDialupAuthenticate);
}

// pppd takes the lock before it dials: while its connect script runs the
// call is not yet up.
TEST_F(PppdConnectionsTest, ADemandPppdDialsWhileItsConnectScriptRuns) {
  system.Pppd(4242, {"call", "provider", "demand"});
  system.Interface("ppp0", 4242, true);
  system.Write("/var/lock/LCK..ttyS0", "      4242\n");
  // 4300 is pppd's shell child running the connect command, and 4301 is that shell's chat child.
  system.Process(4300, 4242, {"/bin/sh", "-c", "chat -r /var/log/chat.report -f /etc/chatscripts/p"});
  system.Process(4301, 4300, {"chat", "-r", "/var/log/chat.report", "-f", "/etc/chatscripts/p"});
  system.Process(4302, 1, {"/bin/sh", "-c", "sleep 100"});  // no child of pppd's
  // A running connect script means dialing, even though the lock is already held.
  EXPECT_EQ(connections.State(4242), kDialupConnectDevice);
  system.EndProcess(4300);
  system.EndProcess(4301);
  system.Process(4303, 4242, {"/usr/sbin/chat", "-f", "/etc/chatscripts/p"});  // sh exec'd it
  EXPECT_EQ(connections.State(4242), kDialupConnectDevice);
  system.EndProcess(4303);
  // Once no child of pppd is left, the lock alone makes the call connected.
  EXPECT_EQ(connections.State(4242), kDialupConnected);
}

TEST_F(PppdConnectionsTest, ConnectionsAreOrderedByInterfaceWithDialingLast) {
  system.Pppd(5, {"call", "provider"});
  system.Pppd(30, {"call", "isdn", "nomultilink"});
  system.Interface("ppp10", 30, true);
  system.Pppd(20, {"file", "/etc/ppp/peers/provider", "linkname", "adsl"});
  system.Interface("ppp2", 20, false);
  system.Pppd(40, {"nodetach", "ipparam", "posao"});
  system.Interface("ppp1", 40, true);
  system.Pppd(50, {"/dev/ttyS1"});
  // The pid file holds the pid, then the interface name, and its own name supplies the entry name
  // vikend.
  system.Write("/run/ppp-vikend.pid", "50\nppp3\n");
  system.InterfaceUp("ppp3", true);
  system.Pppd(60, {"/dev/ttyS2"});
  system.Write("/proc/70/cmdline", std::string("bash\0-l\0", 8));

  // Interfaces sort by number, so ppp10 follows ppp3. Names come from linkname, ipparam, the pid
  // file's name or the peer called. The pppds without an interface come last, and the one with no
  // name is called pppd. bash is not a pppd and is left out.
  EXPECT_EQ(EntryNames(connections), (Names{"posao", "adsl", "vikend", "isdn", "provider", "pppd"}));
}

// The 115200 among the options is the serial port's rate: no call speed.
TEST_F(PppdConnectionsTest, ConnectSpeedOnlyFromChatsReport) {
  system.Pppd(7, {"call", "provider"});
  system.Interface("ppp0", 7, true);
  DialupLinkControl control(connections);
  // No report file yet, and the 115200 in the peer is not taken as a speed.
  EXPECT_EQ(control.TotalConnectSpeed(), 0);
  system.Write("/var/log/chat.report", "chat:  Dec 14 10:00:00 CONNECT 46667/ARQ/V90\n");
  EXPECT_EQ(control.TotalConnectSpeed(), 46667);

  system.InterfaceUp("ppp0", false);  // not yet connected: not counted
  EXPECT_EQ(control.TotalConnectSpeed(), 0);
}

TEST_F(PppdConnectionsTest, FurtherMultilinkLinksAreSubEntriesOfTheBundle) {
  system.Pppd(11, {"call", "isdn"});
  system.Interface("ppp0", 11, true);
  DialupLinkControl control(connections);
  EXPECT_EQ(control.TotalConnectSpeed(), 0);  // "64000" in the peer is the port rate
  system.Write("/var/log/isdn.report", "CONNECT 64000\n");
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);

  system.Pppd(12, {"call", "isdn"});  // the second B channel joins
  // The second pppd for the same peer joins the bundle instead of adding an entry, and the speeds
  // of both links add up.
  EXPECT_EQ(EntryNames(connections), (Names{"isdn"}));
  EXPECT_EQ(connections.Links(11)->size(), 2u);
  EXPECT_EQ(control.TotalConnectSpeed(), 128000);

  system.EndProcess(12);
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);
}

class PppdCommandsTest : public PppdConnectionsTest {
 protected:
  // Commands that append their entry name to a file in the fake system.
  std::vector<std::string> Recorder(const std::string& file) const {
    // The entry name arrives as the first argument after the script, which sh makes $0, so that
    // name is what gets appended.
    return {"/bin/sh", "-c", "echo \"$0\" >> '" + system.Root() + file + "'"};
  }
  std::string Recorded(const std::string& file) const {
    return system.Sysroot().ReadFile(file).value_or("");
  }
  PppdDialupConnections WithCommands(std::vector<std::string> hangUp,
                                     std::vector<std::string> dial) {
    // The terminate function records the pid and reports success instead of signalling a real
    // process.
    return PppdDialupConnections(
        system.Sysroot(), std::make_unique<PppdCommands>(
                              std::move(hangUp), std::move(dial),
                              [this](int pid) { terminated.push_back(pid); return true; }));
  }

  std::vector<int> terminated;
};

TEST_F(PppdCommandsTest, HangUpRunsTheCommandAndFallsBackToTerminating) {
  system.Pppd(21, {"call", "provider"});
  {
    PppdDialupConnections recorded = WithCommands(Recorder("/hangups"), {});
    EXPECT_TRUE(recorded.HangUp(21));
    EXPECT_EQ(Recorded("/hangups"), "provider\n");
    EXPECT_TRUE(terminated.empty());
    // An unknown pid fails without running the command or terminating anything.
    EXPECT_FALSE(recorded.HangUp(99));  // no such connection
  }
  PppdDialupConnections failing = WithCommands({"/bin/false"}, {});
  // A hang-up command that fails, or cannot start, is followed by terminating the pid. That is why
  // 21 is recorded twice.
  EXPECT_TRUE(failing.HangUp(21));
  PppdDialupConnections missing = WithCommands({"/nonexistent/poff"}, {});
  EXPECT_TRUE(missing.HangUp(21));
  EXPECT_EQ(terminated, (std::vector<int>{21, 21}));
}

TEST_F(PppdCommandsTest, DialRunsTheCommandWithTheEntryAsOneArgument) {
  PppdDialupConnections dialer = WithCommands({}, Recorder("/dials"));
  EXPECT_TRUE(dialer.Dial("moj provider"));
  EXPECT_FALSE(dialer.Dial("-a"));  // never taken for an option
  // The dial command may still be running when Dial returns, so the test polls for about a second,
  // 200 times 5 ms.
  for (int i = 0; i < 200 && Recorded("/dials").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Recorded("/dials"), "moj provider\n");
}

TEST_F(PppdCommandsTest, UnderAFakeRootOnlyCommandsFromTheEnvironmentRun) {
  system.Pppd(21, {"call", "provider"});
  ::unsetenv("TARIMETAR_HANGUP_CMD");
  // The variable is unset first so a value in the environment running the tests cannot make this
  // hang-up succeed.
  EXPECT_FALSE(PppdDialupConnections(system.Sysroot()).HangUp(21));

  // The single-quoted script reaches sh as one argument, and the entry name provider becomes its
  // $0.
  const std::string command = "/bin/sh -c 'echo \"$0\" >> " + system.Root() + "/env-hangups'";
  ::setenv("TARIMETAR_HANGUP_CMD", command.c_str(), 1);
  EXPECT_TRUE(PppdDialupConnections(system.Sysroot()).HangUp(21));
  ::unsetenv("TARIMETAR_HANGUP_CMD");
  EXPECT_EQ(Recorded("/env-hangups"), "provider\n");
}

}  // namespace
}  // namespace tarimetar
