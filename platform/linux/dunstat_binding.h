#pragma once

#include <cstdint>
#include <string>

#include "domain/ports/messages.h"
#include "domain/ports/statistics_library.h"

// The counter's binding of the dial-up statistics library libdunstat.so:
// all seven entry points or none. Unbound, it answers the fallbacks: no
// measuring, "0.0.0.0", zeros.
namespace tarimetar {

class StatisticsLibraryBinding final : public StatisticsLibrary {
 public:
  // programDirectory: the counter's absolute directory; the library is
  // bound from there only.
  StatisticsLibraryBinding(Messages& messages, std::string programDirectory);
  ~StatisticsLibraryBinding() override;
  StatisticsLibraryBinding(const StatisticsLibraryBinding&) = delete;
  StatisticsLibraryBinding& operator=(const StatisticsLibraryBinding&) = delete;

  // Binds programDirectory + "libdunstat.so". A missing library stays
  // unbound silently; one lacking an entry point beeps once and is
  // released.
  void BindStatisticsLibrary();
  void UnbindStatisticsLibrary();

  bool IsBound() const override { return handle_ != nullptr; }
  void StartStatistics() override;
  std::string IP() override;
  std::int32_t Speed() override;
  std::uint32_t TotalReceived() override;
  std::uint32_t TotalSent() override;
  TransferRates Transfer() override;

 private:
  using VoidFn = void (*)();
  using TextFn = const char* (*)();
  using NumberFn = std::int32_t (*)();
  using PairFn = std::uint32_t* (*)();
  struct EntryPoints {
    VoidFn startStatistics = nullptr;
    TextFn getDevice = nullptr;
    TextFn getIp = nullptr;
    NumberFn getSpeed = nullptr;
    NumberFn getTotalReceived = nullptr;
    NumberFn getTotalSent = nullptr;
    PairFn getTransfer = nullptr;
  };

  bool ResolveEntryPoints();

  Messages& messages_;
  std::string programDirectory_;
  void* handle_ = nullptr;
  EntryPoints entry_;
};

}  // namespace tarimetar
