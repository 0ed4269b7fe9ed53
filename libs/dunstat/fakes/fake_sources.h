/*
 * Declares one fake per platform port, plus a FakePlatform that owns one of each and hands them
 * out as references. Tests set behaviour through public fields before the code under test runs,
 * then read counters and recorded arguments afterwards. Nothing resets these between calls.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libs/dunstat/ports.h"

// In-memory sources for the dial-up statistics library: a test sets what
// the system holds and reads what it was asked.
namespace tarimetar::dunstat {

class FakeDynamicStatistics final : public DynamicStatisticsSource {
 public:
  struct Value {
    std::string name;
    std::optional<std::uint32_t> data;  // nullopt: listed but unreadable
  };

  std::unique_ptr<DynamicStatisticsKey> Open() override;

  // Replaces the value's data, or appends the value.
  void Set(const std::string& name, std::optional<std::uint32_t> data);

  std::vector<Value> values;  // in the key's order
  bool available = true;
  std::set<int> failingOpens;  // numbers of opens (from 1) that fail
  // Counts every Open call, including failed ones.
  int opens = 0;
};

class FakePerformanceCounters final : public PerformanceCounterLibrary {
 public:
  bool Load() override;
  void Unload() override { ++unloads; }
  std::optional<CounterQuery> OpenQuery() override;
  void CloseQuery(CounterQuery) override { ++closedQueries; }
  std::optional<CounterHandle> AddCounter(CounterQuery query, std::string_view path) override;
  void RemoveCounter(CounterHandle) override { ++removedCounters; }
  bool CollectQueryData(CounterQuery query) override;
  std::optional<std::int32_t> FormattedLongValue(CounterHandle counter) override;

  // The value a counter path answers; nullopt for an invalid status.
  void SetValue(const std::string& path, std::optional<std::int32_t> value) { values[path] = value; }

  bool loadable = true;
  bool queryOpens = true;
  bool collectSucceeds = true;
  std::set<std::string> resolvablePaths;  // set by the constructor to both byte counters
  // Keyed by counter path; a path missing here reads as 0, not as a failure.
  std::map<std::string, std::optional<std::int32_t>> values;
  int loads = 0;
  int unloads = 0;
  int openedQueries = 0;
  int closedQueries = 0;
  int removedCounters = 0;
  // Counts every CollectQueryData call, including failed ones.
  int collections = 0;

  FakePerformanceCounters();

 private:
  std::vector<std::string> added_;  // handle - 1 -> path
};

class FakeConnectionSource final : public DialupConnectionSource {
 public:
  std::optional<std::vector<RasConnection>> Enumerate(std::size_t capacity) override;
  std::optional<PppIpProjection> PppIp(ConnectionHandle connection) override;
  std::optional<std::string> StatusDeviceName(ConnectionHandle connection) override;

  // Adds a connection with handle = its position + 1.
  RasConnection& Add(const std::string& entryName, const std::string& deviceName);

  // Returned whole by Enumerate, in this order, unless listing fails or exceeds the capacity.
  std::vector<RasConnection> connections;
  bool listingFails = false;
  // Fails StatusDeviceName for every connection and leaves the listing intact.
  bool statusFails = false;
  // A connection without an entry here fails the projection query.
  std::map<ConnectionHandle, PppIpProjection> projections;
  // Counts every Enumerate call, including failed ones.
  int enumerations = 0;
};

// Serves as both the loadable module and its function table. Functions returns this same object,
// and none of the telephony calls checks what Load or Resolve reported.
class FakeTelephony final : public TelephonyModule, public Telephony {
 public:
  // One telephony line: its index in lines is the device number, and that number plus one is its
  // line handle.
  struct Line {
    std::string name;
    // Returned by NewCalls as they are; the probe reads only the first.
    std::vector<TapiCall> calls;
    // false fails NegotiateApiVersion, so the probe skips the device before reading its name.
    bool negotiates = true;
    bool opens = true;
  };

  bool Load() override;
  bool Resolve(TapiFunction function) override;
  Telephony& Functions() override { return *this; }

  TapiAnswer<TapiSession> Initialize(std::string_view appName) override;
  TapiAnswer<std::uint32_t> NegotiateApiVersion(TapiApp app, std::uint32_t device, std::uint32_t low,
                                                std::uint32_t high) override;
  TapiAnswer<std::string> LineName(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<TapiLine> Open(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<std::vector<TapiCall>> NewCalls(TapiLine line) override;
  TapiAnswer<std::uint32_t> CallRate(TapiCall call) override;
  TapiResult Shutdown(TapiApp app) override;

  bool libraryPresent = true;
  // Functions that Resolve reports as absent; all others resolve.
  std::set<TapiFunction> missingFunctions;
  bool initializeFails = false;
  std::vector<Line> lines;
  std::map<TapiCall, std::uint32_t> callRates;  // a call without an entry fails
  int loads = 0;
  // Every Resolve call per function, successful or not.
  std::map<TapiFunction, int> resolves;
  int initializations = 0;  // successful ones
  int shutdowns = 0;
  // The name given to the last Initialize, kept even when that call fails.
  std::string appName;
  // Devices whose Open succeeded, in call order.
  std::vector<std::uint32_t> openedDevices;
};

class FakeTime final : public SystemTime {
 public:
  std::uint32_t TickCount() override { return tick; }
  // Records the wait instead of sleeping, so tests run at once and can check each duration.
  void Sleep(std::uint32_t ms) override { sleeps.push_back(ms); }

  std::uint32_t tick = 0;
  std::vector<std::uint32_t> sleeps;
};

class FakePlatform final : public PlatformSources {
 public:
  explicit FakePlatform(std::uint32_t id) : platformId(id) {}

  std::uint32_t PlatformId() const override { return platformId; }
  // Each accessor returns the member itself, so a test's changes to that member are what the code
  // under test sees.
  DynamicStatisticsSource& DynamicStatistics() override { return dynamicStatistics; }
  PerformanceCounterLibrary& PerformanceCounters() override { return performanceCounters; }
  DialupConnectionSource& Connections() override { return connections; }
  TelephonyModule& TelephonyLibrary() override { return telephony; }
  SystemTime& Time() override { return time; }

  std::uint32_t platformId;
  FakeDynamicStatistics dynamicStatistics;
  FakePerformanceCounters performanceCounters;
  FakeConnectionSource connections;
  FakeTelephony telephony;
  FakeTime time;
};

}  // namespace tarimetar::dunstat
