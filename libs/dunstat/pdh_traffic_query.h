#pragma once

#include <cstdint>
#include <optional>

#include "libs/dunstat/ports.h"

// The NT family's byte counters of all dial-up links: one performance query
// with a received and a transmitted counter, opened by the first measurement
// start that finds the library and kept for the life of the process.
namespace tarimetar::dunstat {

inline constexpr const char* kBytesReceivedPath = "\\Ras Total\\Bytes Received";
inline constexpr const char* kBytesTransmittedPath = "\\Ras Total\\Bytes Transmitted";

class PdhTrafficQuery {
 public:
  PdhTrafficQuery(std::uint32_t platformId, PerformanceCounterLibrary& library);
  // Closes the query and releases the library.
  ~PdhTrafficQuery();
  PdhTrafficQuery(const PdhTrafficQuery&) = delete;
  PdhTrafficQuery& operator=(const PdhTrafficQuery&) = delete;

  // A measurement start: zeroes the values, opens the query once per
  // process (a missing library is tried again next time), collects once.
  void Start();
  // Takes new values; a failed collection or an invalid value keeps the
  // previous one. The first valid value of a measurement, normally the one
  // read at its start, is its first: the counters are the links' own and
  // read 0 on a new link, so 0 is a real reading and not "no data yet".
  void Collect();

  bool IsStarted() const { return started_; }
  std::int32_t CurrentReceived() const { return received_.current; }
  std::int32_t CurrentTransmitted() const { return transmitted_.current; }
  std::int32_t FirstReceived() const { return received_.first; }
  std::int32_t FirstTransmitted() const { return transmitted_.first; }

 private:
  struct Counter {
    std::optional<CounterHandle> handle;
    std::int32_t current = 0;
    std::int32_t first = 0;
    bool hasFirst = false;
  };

  void Open();
  void CollectCounter(Counter& counter);

  std::uint32_t platformId_;
  PerformanceCounterLibrary& library_;
  bool loaded_ = false;
  std::optional<CounterQuery> query_;
  Counter received_;
  Counter transmitted_;
  bool started_ = false;
};

}  // namespace tarimetar::dunstat
