/*
 * Implements the in-memory sources. Each call counts or records itself in public fields and
 * answers from the data a test set, failing where a flag or a missing entry says so. Handles are
 * positions plus one, so 0 never names anything; the telephony fake derives line handles from
 * device numbers the same way.
 */
#include "libs/dunstat/fakes/fake_sources.h"

#include <algorithm>

#include "libs/dunstat/pdh_traffic_query.h"

namespace tarimetar::dunstat {
namespace {

class FakeKey final : public DynamicStatisticsKey {
 public:
  explicit FakeKey(const std::vector<FakeDynamicStatistics::Value>& values) : values_(values) {}

  std::vector<std::string> ValueNames() override {
    std::vector<std::string> names;
    for (const auto& value : values_) names.push_back(value.name);
    return names;
  }

  std::optional<std::uint32_t> Read(std::string_view name) override {
    const auto found = std::find_if(values_.begin(), values_.end(),
                                    [name](const FakeDynamicStatistics::Value& v) { return v.name == name; });
    // A listed value with nullopt data reads as nullopt, the same as an absent name.
    return found != values_.end() ? found->data : std::nullopt;
  }

 private:
  // A reference to the fake's values, so the key sees later Set calls and must not outlive its
  // FakeDynamicStatistics.
  const std::vector<FakeDynamicStatistics::Value>& values_;
};

}  // namespace

std::unique_ptr<DynamicStatisticsKey> FakeDynamicStatistics::Open() {
  ++opens;
  // The count rises before the check, so failingOpens numbers every attempt from 1, including
  // failed ones and those made while unavailable.
  if (!available || failingOpens.count(opens) != 0) return nullptr;
  return std::make_unique<FakeKey>(values);
}

void FakeDynamicStatistics::Set(const std::string& name, std::optional<std::uint32_t> data) {
  const auto found = std::find_if(values.begin(), values.end(), [&name](const Value& v) { return v.name == name; });
  if (found != values.end()) {
    found->data = data;
  } else {
    values.push_back({name, data});
  }
}

FakePerformanceCounters::FakePerformanceCounters()
    : resolvablePaths{kBytesReceivedPath, kBytesTransmittedPath} {}

bool FakePerformanceCounters::Load() {
  ++loads;
  return loadable;
}

std::optional<CounterQuery> FakePerformanceCounters::OpenQuery() {
  if (!queryOpens) return std::nullopt;
  ++openedQueries;
  return CounterQuery{7};
}

std::optional<CounterHandle> FakePerformanceCounters::AddCounter(CounterQuery, std::string_view path) {
  if (resolvablePaths.count(std::string(path)) == 0) return std::nullopt;
  // Each successful add appends, so a path added twice gets two handles.
  added_.emplace_back(path);
  return CounterHandle{added_.size()};
}

bool FakePerformanceCounters::CollectQueryData(CounterQuery) {
  ++collections;
  return collectSucceeds;
}

std::optional<std::int32_t> FakePerformanceCounters::FormattedLongValue(CounterHandle counter) {
  // Handle 0, or one beyond those given out, fails like an invalid status. A path with no value
  // set reads 0; one set to nullopt fails.
  if (counter == 0 || counter > added_.size()) return std::nullopt;
  const auto found = values.find(added_[counter - 1]);
  return found != values.end() ? found->second : std::optional<std::int32_t>(0);
}

std::optional<std::vector<RasConnection>> FakeConnectionSource::Enumerate(std::size_t capacity) {
  ++enumerations;
  // More connections than the capacity fail the whole listing instead of truncating it.
  if (listingFails || connections.size() > capacity) return std::nullopt;
  return connections;
}

std::optional<PppIpProjection> FakeConnectionSource::PppIp(ConnectionHandle connection) {
  const auto found = projections.find(connection);
  if (found == projections.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FakeConnectionSource::StatusDeviceName(ConnectionHandle connection) {
  if (statusFails) return std::nullopt;
  for (const auto& c : connections) {
    if (c.handle == connection) return c.deviceName;
  }
  return std::nullopt;
}

RasConnection& FakeConnectionSource::Add(const std::string& entryName, const std::string& deviceName) {
  // The handle is the size before appending plus one, which is the connection's position + 1; the
  // third field is always "modem". A later Add that grows the vector invalidates the returned
  // reference.
  connections.push_back({connections.size() + 1, entryName, "modem", deviceName});
  return connections.back();
}

bool FakeTelephony::Load() {
  ++loads;
  return libraryPresent;
}

bool FakeTelephony::Resolve(TapiFunction function) {
  ++resolves[function];
  // Every resolve is counted, found or not; only functions listed as missing fail.
  return missingFunctions.count(function) == 0;
}

TapiAnswer<TapiSession> FakeTelephony::Initialize(std::string_view name) {
  appName = std::string(name);
  // A failing initialize still records the name but does not raise the count.
  if (initializeFails) return {kLineErrOperationFailed, {}};
  ++initializations;
  // Session app 42 with one line per entry in lines, so a probe walks exactly those devices.
  return {kTapiSuccess, {42, static_cast<std::uint32_t>(lines.size())}};
}

TapiAnswer<std::uint32_t> FakeTelephony::NegotiateApiVersion(TapiApp, std::uint32_t device, std::uint32_t,
                                                             std::uint32_t high) {
  if (device >= lines.size() || !lines[device].negotiates) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, high};
}

TapiAnswer<std::string> FakeTelephony::LineName(TapiApp, std::uint32_t device, std::uint32_t) {
  if (device >= lines.size()) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, lines[device].name};
}

TapiAnswer<TapiLine> FakeTelephony::Open(TapiApp, std::uint32_t device, std::uint32_t) {
  if (device >= lines.size() || !lines[device].opens) return {kLineErrOperationFailed, {}};
  openedDevices.push_back(device);
  // The line handle is device + 1, so NewCalls can map it back to its entry.
  return {kTapiSuccess, TapiLine{device} + 1};
}

TapiAnswer<std::vector<TapiCall>> FakeTelephony::NewCalls(TapiLine line) {
  if (line == 0 || line > lines.size()) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, lines[line - 1].calls};
}

TapiAnswer<std::uint32_t> FakeTelephony::CallRate(TapiCall call) {
  const auto found = callRates.find(call);
  if (found == callRates.end()) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, found->second};
}

TapiResult FakeTelephony::Shutdown(TapiApp) {
  ++shutdowns;
  return kTapiSuccess;
}

}  // namespace tarimetar::dunstat
