// libdunstat.so itself, loaded with dlopen over a fake system whose ppp0
// counters grow: totals since the measurement start, 3-second rates from
// the fourth computation on. Runs in real time (about 4 seconds).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "libs/dunstat/dunstat.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

class LoadedLibrary {
 public:
  // RTLD_NOW resolves every undefined symbol at load, so an unresolvable one makes dlopen fail
  // here rather than at a later call; RTLD_LOCAL keeps the library's symbols out of the global
  // namespace.
  explicit LoadedLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  // Copies are deleted so the handle is closed once, by its one owner.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  template <typename Fn>
  Fn Get(const char* name) const {
    // The dlsym result is cast to the function-pointer type Fn; a name the library does not export
    // yields null.
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

void SetCounters(const FakeSystem& system, std::uint64_t rx, std::uint64_t tx) {
  // Each counter file holds decimal text ending in a newline, the form ParseCounter accepts.
  system.Write("/sys/class/net/ppp0/statistics/rx_bytes", std::to_string(rx) + "\n");
  system.Write("/sys/class/net/ppp0/statistics/tx_bytes", std::to_string(tx) + "\n");
}

TEST(DunstatLibrary, ReportsTheGrowthOfPpp0SinceTheStartAndItsRates) {
  FakeSystem system;
  // The peer file names the tty and a chat command whose -r file receives the CONNECT report the
  // speed is read from.
  system.Peer("iskon", "ttyS1 115200\nconnect \"chat -r /var/log/chat-iskon -f /etc/chatscripts/iskon\"\n");
  system.Write("/var/log/chat-iskon", "CONNECT 50666\n");
  // pppd with pid 5151 runs "call iskon", and ppp0 is tied to that pid, which links the interface
  // to the peer above.
  system.Pppd(5151, {"call", "iskon"});
  system.Interface("ppp0", 5151, true);
  system.Write("/run/ppp0.ip", "10.9.8.7\n");
  SetCounters(system, 1000, 300);

  // Read once, when the library is loaded.
  ASSERT_EQ(setenv("TARIMETAR_SYSROOT", system.Root().c_str(), 1), 0);
  const char* path = std::getenv("TARIMETAR_DUNSTAT_LIBRARY");
  ASSERT_NE(path, nullptr);
  LoadedLibrary library(path);
  ASSERT_TRUE(library.IsLoaded()) << dlerror();
  // Unsetting the variable before any call shows the library needs it only while it loads.
  ASSERT_EQ(unsetenv("TARIMETAR_SYSROOT"), 0);

  const auto start = library.Get<decltype(&DLL_StartStatistics)>("DLL_StartStatistics");
  const auto getDevice = library.Get<decltype(&DLL_GetDevice)>("DLL_GetDevice");
  const auto getIp = library.Get<decltype(&DLL_GetIP)>("DLL_GetIP");
  const auto getSpeed = library.Get<decltype(&DLL_GetSpeed)>("DLL_GetSpeed");
  const auto getReceived = library.Get<decltype(&DLL_GetTotalReceived)>("DLL_GetTotalReceived");
  const auto getSent = library.Get<decltype(&DLL_GetTotalSent)>("DLL_GetTotalSent");
  const auto getTransfer = library.Get<decltype(&DLL_GetTransfer)>("DLL_GetTransfer");

  // The device is the peer's tty under /dev.
  EXPECT_STREQ(getDevice(), "/dev/ttyS1");
  EXPECT_STREQ(getIp(), "10.9.8.7");
  start();
  EXPECT_EQ(getSpeed(), 50666);

  constexpr std::uint64_t kReceivedPerSecond = 6000;
  constexpr std::uint64_t kSentPerSecond = 900;
  // Every call must return the same buffer, the one the first call gave.
  const std::uint32_t* firstPair = nullptr;
  // Call 1 runs at once and each later call a second after the previous one, so call 4 is the
  // first about 3 seconds after call 1.
  for (std::uint64_t call = 1; call <= 5; ++call) {
    if (call > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // At call n the counters read 1000 + 6000n and 300 + 900n, so the totals against the start's
    // 1000 and 300 are 6000n and 900n.
    SetCounters(system, 1000 + call * kReceivedPerSecond, 300 + call * kSentPerSecond);
    const std::uint32_t* pair = getTransfer();
    ASSERT_NE(pair, nullptr);
    if (firstPair == nullptr) firstPair = pair;
    EXPECT_EQ(pair, firstPair);
    if (call < 4) {
      EXPECT_EQ(pair[0], 0U) << call;
      EXPECT_EQ(pair[1], 0U) << call;
    } else {
      // At least 3 seconds passed: the average is at most the growth per
      // second, and close to it unless the machine stalled.
      EXPECT_LE(pair[0], kReceivedPerSecond) << call;
      EXPECT_GE(pair[0], kReceivedPerSecond * 2 / 3) << call;
      EXPECT_LE(pair[1], kSentPerSecond) << call;
      EXPECT_GE(pair[1], kSentPerSecond * 2 / 3) << call;
    }
    EXPECT_EQ(getReceived(), static_cast<std::int32_t>(call * kReceivedPerSecond));
    EXPECT_EQ(getSent(), static_cast<std::int32_t>(call * kSentPerSecond));
  }

  start();  // a new measurement counts from 0 again
  EXPECT_EQ(getReceived(), 0);
  SetCounters(system, 100000, 10000);
  // The restart took the loop's last counter, 1000 + 5 * 6000 = 31000, as its baseline, so 100000
  // gives 69000.
  EXPECT_EQ(getReceived(), static_cast<std::int32_t>(100000 - 1000 - 5 * kReceivedPerSecond));
}

}  // namespace
}  // namespace tarimetar
