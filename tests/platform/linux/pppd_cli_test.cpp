// Runs the real tarimetar-cli (path in TARIMETAR_CLI) on fake systems.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/linux/fake_system.h"
#include "tests/support/run_cli.h"

namespace tarimetar {
namespace {

using CliResult = testing::CliRun;

// The command is split into arguments after "dialup", and TARIMETAR_SYSROOT points the program at
// the fake root. An empty command leaves just "dialup".
CliResult RunDialup(const FakeSystem& system, const std::string& command) {
  return testing::RunCli(testing::SplitArguments("dialup " + command),
                         {"TARIMETAR_SYSROOT=" + system.Root()});
}

TEST(CliDialupTest, NothingToShowPrintsNothing) {
  FakeSystem system;
  for (const char* command : {"entries", "status"}) {
    const CliResult result = RunDialup(system, command);
    EXPECT_EQ(result.exitCode, 0) << command;
    EXPECT_EQ(result.out, "") << command;
  }
  // No subcommand, or an unknown one such as connections, exits with 2. An empty listing exits
  // with 0.
  EXPECT_EQ(RunDialup(system, "").exitCode, 2);
  EXPECT_EQ(RunDialup(system, "connections").exitCode, 2);
}

TEST(CliDialupTest, EntriesShowDigitsAndTypeIndexes) {
  FakeSystem system;
  system.Peer("provider", "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0,77700000\"\n");
  system.Write("/etc/chatscripts/pap", "ABORT BUSY\n\"\" ATZ\nOK ATDT\\T\nCONNECT \"\"\n");
  system.Peer("inline", "connect \"chat '' ATZ OK ATX3DT0,76222222 CONNECT ''\"\n");
  system.Peer("local", "connect \"chat -T 01234567 '' AT OK ATDT\\\\T\"\n");
  system.Peer("none", "noauth\n");
  system.Peer("tab\tname", "noauth\n");

  // Lines are sorted by name with tab-separated fields. A tab inside a name is printed as
  // backslash-t, so the fields stay apart. Where no number is found the digits are empty, and -1
  // marks an index that was not found.
  EXPECT_EQ(RunDialup(system, "entries").out,
            "inline\t076222222\t14\t15\n"
            "local\t01234567\t-1\t-1\n"
            "none\t\t-1\t-1\n"
            "provider\t077700000\t6\t7\n"
            "tab\\tname\t\t-1\t-1\n");
}

TEST(CliDialupTest, StatusShowsEachConnection) {
  FakeSystem system;
  system.Peer("provider", "connect 'chat -r /var/log/connect -f /etc/chatscripts/pap'\n"
                          "/dev/ttyS0\n115200\n");
  system.Write("/var/log/connect", "chat:  Dec 14 10:00:00 CONNECT 49333/V42\n");
  system.Pppd(200, {"call", "provider"});
  system.Interface("ppp0", 200, true);
  system.Write("/run/ppp0.ip", "10.1.2.3\n");
  system.Pppd(300, {"/dev/ttyUSB0", "linkname", "back\\slash"});

  // The speed 49333 comes from the CONNECT line of the report file named by chat's -r option. The
  // name from linkname has its backslash doubled. The pppd without an interface shows no address
  // and speed 0.
  EXPECT_EQ(RunDialup(system, "status").out,
            "provider\t8192\t/dev/ttyS0\t10.1.2.3\t49333\n"
            "back\\\\slash\t2\t/dev/ttyUSB0\t\t0\n");
}

}  // namespace
}  // namespace tarimetar
