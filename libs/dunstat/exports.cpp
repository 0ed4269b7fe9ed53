// The exported entry points of libdunstat.so over one DialupStatistics for
// the running system, made when the library is loaded and destroyed when it
// is unloaded. Every entry point catches every exception and answers its
// fallback; without an instance (its construction failed) the same.
#include <cstdint>
#include <memory>

#include "libs/dunstat/dialup_statistics.h"
#include "libs/dunstat/dunstat.h"
#include "libs/dunstat/linux/linux_platform.h"

namespace {

using tarimetar::dunstat::DialupStatistics;
using tarimetar::dunstat::LinuxPlatform;

struct Instance {
  // Reads TARIMETAR_SYSROOT, once.
  std::unique_ptr<LinuxPlatform> platform = LinuxPlatform::FromEnvironment();
  DialupStatistics statistics{*platform};
};

// Owned; a plain pointer so that no C++ object of this file needs dynamic
// initialisation or destruction outside the two functions below.
Instance* gInstance = nullptr;

// The rate pair DLL_GetTransfer hands out: receive, then send.
std::uint32_t gTransferRates[2] = {0, 0};

const char kEmptyText[] = "";

__attribute__((constructor)) void LoadInstance() noexcept {
  try {
    gInstance = new Instance();
  } catch (...) {
    gInstance = nullptr;
  }
}

__attribute__((destructor)) void UnloadInstance() noexcept {
  delete gInstance;
  gInstance = nullptr;
}

template <typename Result, typename Body>
Result Guarded(Result fallback, Body body) noexcept {
  try {
    return gInstance != nullptr ? body(gInstance->statistics) : fallback;
  } catch (...) {
    return fallback;
  }
}

}  // namespace

extern "C" {

void DLL_StartStatistics(void) {
  Guarded(0, [](DialupStatistics& statistics) {
    statistics.StartStatistics();
    return 0;
  });
}

const char* DLL_GetDevice(void) {
  return Guarded<const char*>(kEmptyText, [](DialupStatistics& statistics) { return statistics.Device(); });
}

const char* DLL_GetIP(void) {
  return Guarded<const char*>(kEmptyText, [](DialupStatistics& statistics) { return statistics.Ip(); });
}

int32_t DLL_GetSpeed(void) {
  return Guarded<int32_t>(0, [](DialupStatistics& statistics) { return statistics.Speed(); });
}

int32_t DLL_GetTotalReceived(void) {
  return Guarded<int32_t>(0, [](DialupStatistics& statistics) { return statistics.TotalReceived(); });
}

int32_t DLL_GetTotalSent(void) {
  return Guarded<int32_t>(0, [](DialupStatistics& statistics) { return statistics.TotalSent(); });
}

uint32_t* DLL_GetTransfer(void) {
  return Guarded<uint32_t*>(nullptr, [](DialupStatistics& statistics) {
    const auto rates = statistics.Transfer();
    gTransferRates[0] = rates.receive;
    gTransferRates[1] = rates.send;
    return gTransferRates;
  });
}

}  // extern "C"
