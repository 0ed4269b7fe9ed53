// The reliability campaign against the real counter: tarimetar started as a
// process (offscreen) over a fake pppd system, killed with SIGKILL at random
// moments while it counts and right after the link ends, and run with its
// data directory on a full tmpfs. After every trial the next start must have
// logged each connection exactly once, in both files.
//
// TM_KILL_TRIALS (default 1) trials of each kill kind and TM_DISKFULL_TRIALS
// (default 1) disk-full trials; TM_CAMPAIGN_SEED fixes the random moments.
// The figures are printed as "campaign:" lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "storage/connection_journal.h"
#include "storage/connection_log.h"
#include "tests/platform/linux/fake_system.h"
#include "tests/storage/log_files.h"
#include "tests/support/run_cli.h"

extern char** environ;

namespace tarimetar {
namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 60s;  // a loaded machine starts the counter slowly

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

struct Figures {
  int trials = 0;
  int lost = 0;
  int duplicated = 0;
  int other = 0;  // a file left behind, records of the two files not joined
};

class Campaign : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"runtime", "config", "data", "cache"}) ::mkdir(Home(sub).c_str(), 0700);
    AddProviderPeer(system_);
    random_.seed(static_cast<unsigned>(EnvNumber("TM_CAMPAIGN_SEED", static_cast<int>(::getpid()))));
  }

  std::string Home(const std::string& sub) const { return home_.Path() + "/" + sub; }

  pid_t StartCounter(const std::string& dataDir) {
    std::vector<std::string> env;
    const std::set<std::string> replaced = {"LANG", "LC_ALL", "LC_MESSAGES", "QT_QPA_PLATFORM", "HOME",
                                            "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                            "XDG_CACHE_HOME", "TARIMETAR_HOME", "TARIMETAR_SYSROOT",
                                            "TARIMETAR_INSTANCE_NAME", "DISPLAY"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (replaced.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
    }
    for (const std::string& entry :
         {std::string("LANG=hr_HR.UTF-8"), std::string("QT_QPA_PLATFORM=offscreen"), "HOME=" + home_.Path(),
          "XDG_RUNTIME_DIR=" + Home("runtime"), "XDG_CONFIG_HOME=" + Home("config"),
          "XDG_DATA_HOME=" + Home("data"), "XDG_CACHE_HOME=" + Home("cache"), "TARIMETAR_HOME=" + dataDir,
          "TARIMETAR_SYSROOT=" + system_.Root(),
          "TARIMETAR_INSTANCE_NAME=tarimetar-campaign-" + std::to_string(::getpid())}) {
      env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::getenv("TARIMETAR_PROGRAM");
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    return pid;
  }

  static void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  // Whether the process has its own SIGTERM handler yet (SigCgt in
  // /proc/PID/status); before that a SIGTERM just kills it.
  static bool CatchesSigterm(pid_t pid) {
    const std::string status = testing::ReadBytes("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    const unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return (mask >> (SIGTERM - 1) & 1U) != 0;
  }

  // SIGTERM, once the program handles it, and a clean exit.
  static void Stop(pid_t pid) {
    EXPECT_TRUE(WaitUntil([&] { return CatchesSigterm(pid); }));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  void LinkUp(int pid) const {
    system_.Pppd(pid, {"call", "provider"});
    system_.Interface("ppp0", pid, true);
  }
  void LinkDown(int pid) const { system_.EndProcess(pid); }

  int RandomMs(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  static std::size_t Logged(const std::string& dir) {
    return ReadLogFile(LogFilePath(dir)).value_or({}).records.size();
  }
  static bool NothingWaits(const std::string& dir) {
    return !ConnectionJournal(dir).Exists() && UnloggedJournals(dir).empty();
  }

  // After a trial, once the restarted counter has ended (its recovery runs
  // before it handles a SIGTERM): one record more than before in each file,
  // all starts distinct and joined, no journal left.
  void Check(const std::string& dir, std::size_t before, Figures& figures) {
    const auto log = ReadLogFile(LogFilePath(dir)).value_or({});
    const auto transfers = ReadTransferFile(TransferFilePath(dir)).value_or({});
    ++figures.trials;
    const std::size_t added = log.records.size() - before;
    if (added == 0) ++figures.lost;
    if (added > 1) ++figures.duplicated;
    std::set<std::uint64_t> starts;
    bool joined = log.records.size() == transfers.records.size();
    for (std::size_t i = 0; i < log.records.size(); ++i) {
      starts.insert(ConnectionId(log.records[i].start));
      if (joined) joined = ConnectionId(transfers.records[i].start) == ConnectionId(log.records[i].start);
    }
    if (starts.size() != log.records.size()) ++figures.duplicated;
    if (!joined || !NothingWaits(dir) || log.ignoredBytes != 0) ++figures.other;
  }

  static void Report(const char* kind, const Figures& f) {
    std::printf("campaign: %s: trials %d, lost %d, duplicated %d, other faults %d\n", kind, f.trials, f.lost,
                f.duplicated, f.other);
    EXPECT_EQ(f.lost + f.duplicated + f.other, 0) << kind;
  }

  // One connection counted, the counter killed at `killAt`, the next start
  // logging what the killed one left.
  void KillTrial(const std::string& dir, int pppdPid, bool afterLinkEnd, Figures& figures) {
    const std::size_t before = Logged(dir);
    LinkUp(pppdPid);
    const pid_t counter = StartCounter(dir);
    if (!WaitUntil([&] { return ConnectionJournal(dir).Exists(); })) {
      ADD_FAILURE() << "the counter never counted";
      Kill(counter);
      return;
    }
    if (afterLinkEnd) {
      LinkDown(pppdPid);
      std::this_thread::sleep_for(std::chrono::milliseconds(RandomMs(2500)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(RandomMs(3000)));
    }
    Kill(counter);
    LinkDown(pppdPid);
    Stop(StartCounter(dir));
    Check(dir, before, figures);
  }

  testing::TempDir home_;
  FakeSystem system_;
  std::mt19937 random_;
};

TEST_F(Campaign, KilledWhileCountingOrRightAfterTheLinkEnds) {
  const int trials = EnvNumber("TM_KILL_TRIALS", 1);
  const std::string dir = Home("data");
  Figures during;
  Figures after;
  for (int i = 0; i < trials; ++i) {
    KillTrial(dir, 4000 + 2 * i, false, during);
    KillTrial(dir, 4001 + 2 * i, true, after);
  }
  Report("kill -9 while counting", during);
  Report("kill -9 right after the link ends", after);
}

// The data directory on a tmpfs that fills up while a connection is counted:
// the finished connection cannot be logged, the status command says it
// waits, the counter is killed, and the next start (with room again) logs it
// once.
TEST_F(Campaign, FullDisk) {
  const std::string mount = Home("full");
  ::mkdir(mount.c_str(), 0700);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{mount};
  const int trials = EnvNumber("TM_DISKFULL_TRIALS", 1);
  Figures figures;
  for (int i = 0; i < trials; ++i) {
    // Fresh files: an append that fits the last allocated page of a log
    // would succeed on a full disk.
    std::remove(LogFilePath(mount).c_str());
    std::remove(TransferFilePath(mount).c_str());
    const std::size_t before = 0;
    LinkUp(5000 + i);
    const pid_t counter = StartCounter(mount);
    ASSERT_TRUE(WaitUntil([&] { return ConnectionJournal(mount).Exists(); }));
    const std::string filler = mount + "/filler";
    {
      FILE* file = std::fopen(filler.c_str(), "w");
      const std::string block(512, 'f');
      while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
      }
      std::fclose(file);
    }
    LinkDown(5000 + i);
    EXPECT_TRUE(WaitUntil([&] { return !UnloggedJournals(mount).empty(); }));
    const testing::CliRun status = testing::RunCli({"status", "--dir", mount});
    EXPECT_EQ(status.exitCode, 1) << status.out << status.err;
    EXPECT_NE(status.out.find("Connections waiting to be logged: 1"), std::string::npos) << status.out;
    Kill(counter);
    std::remove(filler.c_str());
    Stop(StartCounter(mount));
    Check(mount, before, figures);
  }
  Report("full disk, then kill -9", figures);
}

}  // namespace
}  // namespace tarimetar
