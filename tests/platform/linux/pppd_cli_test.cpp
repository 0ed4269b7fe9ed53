// Runs the real tarimetar-cli (path in TARIMETAR_CLI) on fake systems.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

struct CliResult {
  int exitCode = -1;
  std::string out;
};

CliResult RunDialup(const FakeSystem& system, const std::string& command) {
  const char* cli = std::getenv("TARIMETAR_CLI");
  EXPECT_NE(cli, nullptr);
  CliResult result;
  if (cli == nullptr) return result;
  const std::string line = "TARIMETAR_SYSROOT='" + system.Root() + "' '" + cli + "' dialup " +
                           command + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CliDialupTest, NothingToShowPrintsNothing) {
  FakeSystem system;
  for (const char* command : {"entries", "status"}) {
    const CliResult result = RunDialup(system, command);
    EXPECT_EQ(result.exitCode, 0) << command;
    EXPECT_EQ(result.out, "") << command;
  }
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

  EXPECT_EQ(RunDialup(system, "status").out,
            "provider\t8192\t/dev/ttyS0\t10.1.2.3\t49333\n"
            "back\\\\slash\t2\t/dev/ttyUSB0\t\t0\n");
}

}  // namespace
}  // namespace tarimetar
