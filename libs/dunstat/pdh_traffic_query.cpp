#include "libs/dunstat/pdh_traffic_query.h"

namespace tarimetar::dunstat {

PdhTrafficQuery::PdhTrafficQuery(std::uint32_t platformId, PerformanceCounterLibrary& library)
    : platformId_(platformId), library_(library) {}

PdhTrafficQuery::~PdhTrafficQuery() {
  if (!loaded_) return;
  for (const Counter* counter : {&received_, &transmitted_}) {
    if (counter->handle) library_.RemoveCounter(*counter->handle);
  }
  if (query_) library_.CloseQuery(*query_);
  library_.Unload();
}

void PdhTrafficQuery::Start() {
  for (Counter* counter : {&received_, &transmitted_}) {
    counter->current = counter->first = 0;
    counter->hasFirst = false;
  }
  if (!started_) {
    // The library exists only on its own family; elsewhere it counts as
    // missing.
    if (platformId_ != kPlatformNt || !library_.Load()) return;
    loaded_ = true;
    Open();
  }
  Collect();
  started_ = true;
}

void PdhTrafficQuery::Open() {
  query_ = library_.OpenQuery();
  if (!query_) return;
  // A path that does not resolve leaves its counter without a handle, and
  // its value 0, for the life of the process.
  received_.handle = library_.AddCounter(*query_, kBytesReceivedPath);
  transmitted_.handle = library_.AddCounter(*query_, kBytesTransmittedPath);
}

void PdhTrafficQuery::Collect() {
  if (!query_ || !library_.CollectQueryData(*query_)) return;
  CollectCounter(received_);
  CollectCounter(transmitted_);
}

void PdhTrafficQuery::CollectCounter(Counter& counter) {
  if (!counter.handle) return;
  const auto value = library_.FormattedLongValue(*counter.handle);
  if (!value) return;
  counter.current = *value;
  if (!counter.hasFirst) {
    counter.first = *value;
    counter.hasFirst = true;
  }
}

}  // namespace tarimetar::dunstat
