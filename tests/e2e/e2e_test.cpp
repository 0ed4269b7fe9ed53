// End to end: the real counter under Xvfb detects calls that the simulator
// plays into a fake system root, counts and logs them; tarimetar-cli reads
// the log. Every program runs as its own process. The tariff file has
// 10-second impulses, so a short call spans several of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "common/datetime.h"
#include "storage/connection_log.h"
#include "storage/tariff_file.h"
#include "tests/e2e/process.h"
#include "tests/platform/x11/xvfb.h"
#include "tests/support/run_cli.h"

namespace tarimetar::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kImpulseSeconds = 10;

// A connection type the counter picks by the number an entry dials: its
// position on workdays and on Sundays, and its names there.
struct AccessType {
  const char* number;
  int workday;
  int weekend;
  const char* workdayName;
  const char* weekendName;
};
constexpr AccessType kHiNetNumber{"0,77100000", 4, 11, "HiNet", "HiNet (vikend)"};
constexpr AccessType kIsdnNumber{"0,77300000", 8, 8, "HiNet ISDN", "HiNet ISDN"};
constexpr AccessType kIskonGoldNumber{"0,76210000", 10, 13, "Iskon Gold", "Iskon Gold (vikend)"};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSundayToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_wday == 0;
}

std::string Iso(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                p.second, p.millisecond);
  return text;
}

double EpochSeconds(DateTime value) {
  return static_cast<double>(ToTimeT(value)) + DecodeDateTime(value).millisecond / 1000.0;
}

DateTime FromEpochSeconds(double seconds) {
  const double whole = std::floor(seconds);
  return FromTimeT(static_cast<std::time_t>(whole), static_cast<int>((seconds - whole) * 1000));
}

// "KEY: value" lines of tarimetar-cli charge.
std::optional<double> Field(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + ": ");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(text.c_str() + at + key.size() + 2, nullptr);
}

struct Charge {
  int impulses = -1;
  double cost = -1;
};

// One tariff file: every type charges 10-second impulses of 0.5 all day.
std::string ShortImpulseTariff() {
  std::vector<std::string> names(35);
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = "Vrsta " + std::to_string(i + 1);
  for (const AccessType& access : {kHiNetNumber, kIsdnNumber, kIskonGoldNumber}) {
    names[static_cast<std::size_t>(access.workday)] = access.workdayName;
    names[static_cast<std::size_t>(access.weekend)] = access.weekendName;
  }
  std::vector<TariffFileType> types;
  for (const std::string& name : names) {
    TariffFileType type;
    type.name = name;
    type.lengths.fill(std::to_string(kImpulseSeconds));
    type.prices.fill("0.5");
    types.push_back(type);
  }
  const std::vector<TariffAssociation> none;
  return FormatTariffFile({"0.2684", types.size(), types, none});
}

// The end of a call as the simulator reported it: when, and the counters.
struct SimulatedEnd {
  double epochSeconds = 0;
  std::string reason;
  std::uint64_t rx = 0;
  std::uint64_t tx = 0;
};

std::optional<SimulatedEnd> EndOf(const std::string& events, const std::string& peer) {
  std::istringstream lines(events);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    SimulatedEnd end;
    std::string event;
    std::string name;
    words >> end.epochSeconds >> event >> name;
    if (event != "ended" || name != peer) continue;
    for (std::string word; words >> word;) {
      const std::string value = word.substr(word.find('=') + 1);
      if (word.rfind("reason=", 0) == 0) end.reason = value;
      if (word.rfind("rx=", 0) == 0) end.rx = std::stoull(value);
      if (word.rfind("tx=", 0) == 0) end.tx = std::stoull(value);
    }
    return end;
  }
  return std::nullopt;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    std::string pattern = (fs::temp_directory_path() / "tarimetar-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    for (const char* sub : {"runtime", "config", "data", "cache", "root"}) fs::create_directory(Path(sub));
    ::chmod(Path("runtime").c_str(), 0700);
    std::ofstream(Path("data/default35.trf"), std::ios::binary) << ShortImpulseTariff();
  }

  void TearDown() override {
    counter_.reset();
    player_.reset();
    if (!home_.empty()) fs::remove_all(home_);
  }

  std::string Path(const std::string& sub) const { return home_ + "/" + sub; }
  std::string DataDir() const { return Path("data") + "/"; }

  // The scenario's peers written into the root before the counter starts,
  // so its first start takes them into its association list.
  void Scenario(const std::string& text) {
    std::ofstream(Path("scenario.scn")) << text;
    Process setup({Env("TARIMETAR_SIM"), "setup", "--root", Path("root"), Path("scenario.scn")}, {});
    ASSERT_EQ(setup.Wait(10s), 0);
  }

  void Play(const std::string& scale = "1") {
    player_ = std::make_unique<Process>(
        std::vector<std::string>{Env("TARIMETAR_SIM"), "play", "--root", Path("root"), "--scale", scale,
                                 Path("scenario.scn")},
        std::vector<std::string>{}, Path("events.txt"));
    ASSERT_TRUE(player_->Started());
  }

  std::string Events() const { return ReadText(Path("events.txt")); }

  void StartCounter() {
    counter_ = std::make_unique<Process>(
        std::vector<std::string>{Env("TARIMETAR_PROGRAM")},
        std::vector<std::string>{
            "LANG=hr_HR.UTF-8", "TARIMETAR_INSTANCE_NAME=tarimetar-e2e-" + std::to_string(::getpid()),
            "QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb_.display(), "HOME=" + home_,
            "XDG_RUNTIME_DIR=" + Path("runtime"), "XDG_CONFIG_HOME=" + Path("config"),
            "XDG_DATA_HOME=" + Path("data"), "XDG_CACHE_HOME=" + Path("cache"), "TARIMETAR_HOME=" + Path("data"),
            "TARIMETAR_SYSROOT=" + Path("root"),
            "TARIMETAR_HANGUP_CMD='" + Env("TARIMETAR_SIM") + "' hangup --root '" + Path("root") + "'"});
    ASSERT_TRUE(counter_->Started());
    // The first start writes the settings once it runs.
    ASSERT_TRUE(WaitUntil(20s, [&] { return fs::exists(Path("config/Tarimetar/registry.reg")); }));
  }

  bool Counting() const { return fs::exists(DataDir() + "veza.jnl"); }

  std::vector<LogRecord> Log() const { return ReadLogFile(LogFilePath(DataDir())).value_or({}).records; }
  std::vector<TransferRecord> Transfers() const {
    return ReadTransferFile(TransferFilePath(DataDir())).value_or({}).records;
  }

  // Waits for the scenario's end and for the counter to log the call and
  // stop counting, then ends the counter.
  void AwaitLoggedCallAndStop() {
    ASSERT_EQ(player_->Wait(60s), 0);
    ASSERT_TRUE(WaitUntil(10s, [&] { return !Log().empty() && !Counting(); }));
    EXPECT_EQ(counter_->Terminate(10s), 0);
  }

  // The one call the counter logged and its transfer record.
  struct LoggedCall {
    LogRecord record;
    TransferRecord transfer;
  };
  void ReadTheOneCall(LoggedCall& call) const {
    const auto log = Log();
    const auto transfers = Transfers();
    ASSERT_EQ(log.size(), 1U);
    ASSERT_EQ(transfers.size(), 1U);
    call = {log[0], transfers[0]};
  }

  static double Seconds(const LogRecord& record) { return (record.end - record.start) * kSecondsPerDay; }

  // The weekend type on Sundays; the day is the machine's, as the
  // counter's clock cannot be set.
  static const char* TypeNameToday(const AccessType& access = kHiNetNumber) {
    return IsSundayToday() ? access.weekendName : access.workdayName;
  }

  Charge ChargeOf(DateTime start, DateTime end, const AccessType& access = kHiNetNumber) const {
    const int index = (IsSundayToday() ? access.weekend : access.workday) + 1;
    const auto run = testing::RunCli({"charge", "--tariff", Path("data/default35.trf"), "--type-index",
                                      std::to_string(index), "--start", Iso(start), "--end", Iso(end)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return {static_cast<int>(Field(run.out, "impulses").value_or(-1)), Field(run.out, "cost").value_or(-1)};
  }

  // A record holds the charge of the counter's last tick before the end,
  // at most a second earlier: the same as for its start and end unless an
  // impulse began in between.
  void ExpectChargedAsTheCliCharges(const LogRecord& record, const AccessType& access = kHiNetNumber) const {
    Charge charge = ChargeOf(record.start, record.end, access);
    if (charge.impulses != record.impulses) {
      charge = ChargeOf(record.start, record.end - 1.0 / kSecondsPerDay, access);
    }
    EXPECT_EQ(record.impulses, charge.impulses);
    EXPECT_NEAR(record.cost, charge.cost, 1e-9);
  }

  test::Xvfb xvfb_;
  std::string home_;
  std::unique_ptr<Process> counter_;
  std::unique_ptr<Process> player_;
};

constexpr const char* kPeer = "peer provider number 0,77100000 speed 53333\n";

TEST_F(EndToEndTest, ASimulatedCallIsCountedLoggedOnceAndReadByTheCli) {
  Scenario(std::string(kPeer) +
           "wait 2\ndial provider\nwait 2\nauth provider\nwait 2\n"
           "up provider rx 5000 tx 800\nwait 20\nhangup provider\n");
  StartCounter();
  Play();
  ASSERT_NO_FATAL_FAILURE(AwaitLoggedCallAndStop());

  LoggedCall logged;
  ASSERT_NO_FATAL_FAILURE(ReadTheOneCall(logged));
  const LogRecord& call = logged.record;
  EXPECT_EQ(call.NameUtf8(), TypeNameToday());
  // Counted from authentication (plus the 15 s set-up allowance) to the end.
  EXPECT_GT(Seconds(call), 15 + 20);
  EXPECT_LT(Seconds(call), 15 + 28);
  ExpectChargedAsTheCliCharges(call);

  const std::optional<SimulatedEnd> end = EndOf(Events(), "provider");
  ASSERT_TRUE(end.has_value()) << Events();
  EXPECT_EQ(end->reason, "hangup");
  EXPECT_GT(end->rx, 5000U * 19);
  EXPECT_EQ(logged.transfer.start, call.start);
  EXPECT_EQ(logged.transfer.received, end->rx);
  EXPECT_EQ(logged.transfer.sent, end->tx);

  const auto report = testing::RunCli({"report", "--dir", Path("data")});
  EXPECT_EQ(report.exitCode, 0) << report.err;
  EXPECT_NE(report.out.find(TypeNameToday()), std::string::npos) << report.out;

  const DateTimeParts day = DecodeDateTime(call.start);
  char from[32];
  std::snprintf(from, sizeof from, "%04d-%02d-%02dT00:00:00", day.year, day.month, day.day);
  const std::string to = std::string(from).replace(11, 8, "23:59:59");
  const auto stats = testing::RunCli(
      {"stats", "--log", DataDir() + "veza.dat", "--kind", "types", "--from", from, "--to", to});
  EXPECT_EQ(stats.exitCode, 0) << stats.err;
  // BUCKET NAME TIME COST IMPULSES RECEIVED SENT COUNT
  std::istringstream row(stats.out);
  std::vector<std::string> fields;
  for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 8U) << stats.out;
  EXPECT_EQ(fields[1], TypeNameToday());
  EXPECT_EQ(std::stoi(fields[4]), call.impulses);
  EXPECT_EQ(std::stod(fields[5]), static_cast<double>(end->rx));
  EXPECT_EQ(std::stoi(fields[7]), 1);
}

// The counter is killed in the middle of a call; the call ends while it is
// gone. The next start logs it from the journal: once, not twice or never.
TEST_F(EndToEndTest, ACallOfAKilledCounterIsLoggedOnceAtTheNextStart) {
  Scenario(std::string(kPeer) +
           "wait 2\ndial provider\nwait 1\nauth provider\nwait 1\n"
           "up provider rx 3000 tx 300\nwait 60\nhangup provider\n");
  StartCounter();
  Play("100");
  ASSERT_TRUE(WaitUntil(30s, [&] { return Counting(); }));
  std::this_thread::sleep_for(3s);
  counter_->Kill();
  Process hangup({Env("TARIMETAR_SIM"), "hangup", "--root", Path("root"), "provider"}, {});
  EXPECT_EQ(hangup.Wait(10s), 0);
  ASSERT_EQ(player_->Wait(30s), 0);
  EXPECT_TRUE(Log().empty());

  StartCounter();
  ASSERT_TRUE(WaitUntil(20s, [&] { return !Counting(); }));
  EXPECT_EQ(counter_->Terminate(10s), 0);
  LoggedCall logged;
  ASSERT_NO_FATAL_FAILURE(ReadTheOneCall(logged));
  EXPECT_EQ(logged.record.NameUtf8(), TypeNameToday());
  EXPECT_GE(logged.record.impulses, 1);
  EXPECT_EQ(logged.transfer.start, logged.record.start);
}

// The counter is killed and restarted while the call goes on: the restart
// resumes the call from the journal's start and logs it once, at its end,
// charged for the whole call and never for an overlap.
TEST_F(EndToEndTest, ACallStillUpAcrossARestartIsNotChargedTwice) {
  Scenario(std::string(kPeer) +
           "wait 2\ndial provider\nwait 1\nauth provider\nwait 1\nup provider rx 1000\nwait 30\n"
           "hangup provider\n");
  StartCounter();
  Play();
  ASSERT_TRUE(WaitUntil(30s, [&] { return Counting(); }));
  std::this_thread::sleep_for(12s);
  counter_->Kill();
  StartCounter();
  ASSERT_NO_FATAL_FAILURE(AwaitLoggedCallAndStop());
  const auto log = Log();
  ASSERT_FALSE(log.empty());
  for (std::size_t i = 1; i < log.size(); ++i) EXPECT_LE(log[i - 1].end, log[i].start) << "records overlap";
  ASSERT_EQ(log.size(), 1U);
  ASSERT_EQ(Transfers().size(), 1U);
  EXPECT_EQ(Transfers()[0].start, log[0].start);
  EXPECT_GT(Seconds(log[0]), 15 + 28);  // the set-up allowance and the whole call
  EXPECT_LT(Seconds(log[0]), 15 + 36);
  ExpectChargedAsTheCliCharges(log[0]);
}

// "Prekini vezu na kraju impulsa", chosen from the menu while counting,
// hangs up through TARIMETAR_HANGUP_CMD: the simulated pppd ends within
// the last seconds of an impulse, and the next impulse is never charged.
TEST_F(EndToEndTest, HangUpAtImpulseEndEndsTheCallInTheImpulsesLastSeconds) {
  Scenario(std::string(kPeer) +
           "wait 2\ndial provider\nwait 1\nauth provider\nwait 1\nup provider rx 2000\nwait 60\n");
  StartCounter();
  Play("100");  // the wait after the hang-up passes at once
  ASSERT_TRUE(WaitUntil(30s, [&] { return Counting(); }));
  // The options menu (Alt+O) opens on its first item; Up wraps to the last,
  // "Izlaz iz programa", and once more reaches the hang-up at impulse end.
  const std::string display = "DISPLAY=" + xvfb_.display();
  Process find({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--pid",
                std::to_string(counter_->pid())},
               {display}, Path("window.txt"));
  ASSERT_EQ(find.Wait(20s), 0);
  const std::string window = ReadText(Path("window.txt")).substr(0, ReadText(Path("window.txt")).find('\n'));
  Process focus({"/usr/bin/xdotool", "windowfocus", "--sync", window}, {display});
  EXPECT_EQ(focus.Wait(10s), 0);
  Process keys({"/usr/bin/xdotool", "key", "--delay", "200", "alt+o", "Up", "Up", "Return"}, {display});
  EXPECT_EQ(keys.Wait(10s), 0);

  ASSERT_TRUE(WaitUntil(30s, [&] { return EndOf(Events(), "provider").has_value(); })) << Events();
  const SimulatedEnd end = *EndOf(Events(), "provider");
  EXPECT_EQ(end.reason, "request");
  ASSERT_TRUE(WaitUntil(10s, [&] { return !Log().empty(); }));
  EXPECT_EQ(counter_->Terminate(10s), 0);
  const LogRecord call = Log().at(0);
  const double intoImpulse = std::fmod(end.epochSeconds - EpochSeconds(call.start), kImpulseSeconds);
  EXPECT_GE(intoImpulse, kImpulseSeconds - 4.5);
  // The record's end is when the counter saw the link gone, which under
  // load can be a few seconds after pppd ended; the operator charges the
  // call up to pppd's end, and so must the counter.
  const Charge charge = ChargeOf(call.start, FromEpochSeconds(end.epochSeconds));
  EXPECT_EQ(call.impulses, charge.impulses);
  EXPECT_NEAR(call.cost, charge.cost, 1e-9);
}

// A busy line is never counted; a call that loses its carrier is counted
// up to the loss and logged once.
TEST_F(EndToEndTest, ABusyLineIsNotLoggedAndADroppedCallIsLoggedOnce) {
  Scenario(std::string(kPeer) +
           "wait 2\ndial provider\nwait 3\nbusy provider\nwait 2\n"
           "dial provider\nwait 1\nauth provider\nwait 1\nup provider rx 4000 tx 400\nwait 12\n"
           "drop provider\nwait 3\n");
  StartCounter();
  Play();
  ASSERT_NO_FATAL_FAILURE(AwaitLoggedCallAndStop());
  LoggedCall logged;
  ASSERT_NO_FATAL_FAILURE(ReadTheOneCall(logged));
  EXPECT_GT(Seconds(logged.record), 15 + 12);
  EXPECT_LT(Seconds(logged.record), 15 + 18);
  ExpectChargedAsTheCliCharges(logged.record);
  // The counters stop with the carrier; the counter read them a moment
  // before.
  const std::optional<SimulatedEnd> end = EndOf(Events(), "provider");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->reason, "busy");  // the first end of the peer
  EXPECT_GT(logged.transfer.received, 4000U * 9);
  EXPECT_LE(logged.transfer.received, 4000U * 14);
}

// An ISDN call at 64000 bit/s whose second channel joins for a while: the
// log holds both channels' impulses, and the speed the link ran at.
TEST_F(EndToEndTest, AnIsdnSecondChannelIsChargedBesideTheCall) {
  Scenario("peer isdn number 0,77300000 speed 64000 multilink\n"
           "wait 2\ndial isdn\nwait 1\nauth isdn\nwait 1\nup isdn rx 7000\nwait 3\n"
           "join isdn\nwait 12\nleave isdn\nwait 3\nhangup isdn\n");
  StartCounter();
  Play();
  ASSERT_NO_FATAL_FAILURE(AwaitLoggedCallAndStop());
  const auto log = Log();
  ASSERT_EQ(log.size(), 1U);
  EXPECT_EQ(log[0].NameUtf8(), TypeNameToday(kIsdnNumber));
  // About 12 s of the second channel, counted from its join without a
  // set-up allowance: one or two of its own 10-second impulses.
  const int mainChannel = ChargeOf(log[0].start, log[0].end, kIsdnNumber).impulses;
  EXPECT_GE(log[0].impulses - mainChannel, 1);
  EXPECT_LE(log[0].impulses - mainChannel, 2);
  ASSERT_EQ(Transfers().size(), 1U);
  EXPECT_EQ(Transfers()[0].speed, 64000U);
}

// A demand pppd waiting for traffic is not a call; its call is counted from
// dialing to the release of the modem, and pppd waiting again is not.
TEST_F(EndToEndTest, ADemandPeerIsCountedOnlyWhileItsCallIsUp) {
  Scenario("peer ondemand number 0,76210000 demand\n"
           "start ondemand\nwait 4\ndial ondemand\nwait 1\nauth ondemand\nwait 2\n"
           "up ondemand rx 3000\nwait 10\nhangup ondemand\nwait 4\nstop ondemand\n");
  StartCounter();
  Play();
  ASSERT_TRUE(WaitUntil(30s, [&] { return Counting(); }));
  ASSERT_NO_FATAL_FAILURE(AwaitLoggedCallAndStop());
  const auto log = Log();
  ASSERT_EQ(log.size(), 1U);
  EXPECT_EQ(log[0].NameUtf8(), TypeNameToday(kIskonGoldNumber));
  EXPECT_GT(Seconds(log[0]), 15 + 12);
  EXPECT_LT(Seconds(log[0]), 15 + 17);
  ExpectChargedAsTheCliCharges(log[0], kIskonGoldNumber);
  // The traffic began after the counter saw the call, so the call's bytes
  // are all the interface carried.
  const std::optional<SimulatedEnd> end = EndOf(Events(), "ondemand");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(Transfers().at(0).received, end->rx);
}

}  // namespace
}  // namespace tarimetar::e2e
