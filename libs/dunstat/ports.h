#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform sources the dial-up statistics library reads, one small
// interface each, so that its algorithms run against a real system or an
// in-memory fake alike.
namespace tarimetar::dunstat {

// Platform families as the library tells them apart.
inline constexpr std::uint32_t kPlatformWin9x = 1;  // dynamic statistics values
inline constexpr std::uint32_t kPlatformNt = 2;     // performance counters + call rate

// The dynamic statistics values the dial-up adapter publishes (the 95/98/Me
// family): one key of named 32-bit values.
class DynamicStatisticsKey {
 public:
  virtual ~DynamicStatisticsKey() = default;
  // The value names in the order the system lists them.
  virtual std::vector<std::string> ValueNames() = 0;
  // The 4-byte value; nullopt when it cannot be read.
  virtual std::optional<std::uint32_t> Read(std::string_view name) = 0;
};

class DynamicStatisticsSource {
 public:
  virtual ~DynamicStatisticsSource() = default;
  // The statistics key, open until the result is released; null when it
  // cannot be opened.
  virtual std::unique_ptr<DynamicStatisticsKey> Open() = 0;
};

using CounterQuery = std::uint64_t;   // never 0
using CounterHandle = std::uint64_t;  // never 0

// The performance-counter library of the NT family: loaded at run time with
// all its entry points or not at all, one query holding counters by path.
class PerformanceCounterLibrary {
 public:
  virtual ~PerformanceCounterLibrary() = default;
  // Loads the library and resolves every entry point; false (and nothing
  // held) when the library or an entry point is missing.
  virtual bool Load() = 0;
  virtual void Unload() = 0;
  virtual std::optional<CounterQuery> OpenQuery() = 0;
  virtual void CloseQuery(CounterQuery query) = 0;
  // nullopt when the path does not resolve.
  virtual std::optional<CounterHandle> AddCounter(CounterQuery query, std::string_view path) = 0;
  virtual void RemoveCounter(CounterHandle counter) = 0;
  // Takes a new raw value of every counter of the query; false on failure.
  virtual bool CollectQueryData(CounterQuery query) = 0;
  // The counter's last collected value as a signed 32-bit integer; nullopt
  // when the call fails or the value's status is not valid.
  virtual std::optional<std::int32_t> FormattedLongValue(CounterHandle counter) = 0;
};

using ConnectionHandle = std::uint64_t;  // never 0

// One active dial-up connection as the system lists it.
struct RasConnection {
  ConnectionHandle handle = 0;
  std::string entryName;
  std::string deviceType;  // "modem", "isdn", ...
  std::string deviceName;
};

// The IP part of a connection's PPP negotiation.
struct PppIpProjection {
  std::uint32_t error = 0;  // not 0 while or when the negotiation failed
  std::string ipAddress;    // dotted form
};

// The system's dial-up connections.
class DialupConnectionSource {
 public:
  virtual ~DialupConnectionSource() = default;
  // The active connections in the system's order; nullopt when they cannot
  // be listed or there are more than capacity.
  virtual std::optional<std::vector<RasConnection>> Enumerate(std::size_t capacity) = 0;
  // nullopt when the query fails.
  virtual std::optional<PppIpProjection> PppIp(ConnectionHandle connection) = 0;
  // The device name the connection's status reports; nullopt on failure.
  virtual std::optional<std::string> StatusDeviceName(ConnectionHandle connection) = 0;
};

// Telephony calls answer a result code: 0 for success, a negative line
// error otherwise.
using TapiResult = std::int32_t;
inline constexpr TapiResult kTapiSuccess = 0;
inline constexpr TapiResult kLineErrOperationFailed = static_cast<TapiResult>(0x80000048U);
inline constexpr TapiResult kLineErrOperationUnavail = static_cast<TapiResult>(0x80000049U);

template <typename T>
struct TapiAnswer {
  TapiResult result = kTapiSuccess;
  T value{};
  bool Succeeded() const { return result == kTapiSuccess; }
};

using TapiApp = std::uint64_t;
using TapiLine = std::uint64_t;
using TapiCall = std::uint64_t;  // 0 is "no call"

struct TapiSession {
  TapiApp app = 0;
  std::uint32_t lineCount = 0;
};

// The telephony functions the call-rate probe uses.
class Telephony {
 public:
  virtual ~Telephony() = default;
  virtual TapiAnswer<TapiSession> Initialize(std::string_view appName) = 0;
  // The negotiated version for exactly [low, high].
  virtual TapiAnswer<std::uint32_t> NegotiateApiVersion(TapiApp app, std::uint32_t device, std::uint32_t low,
                                                        std::uint32_t high) = 0;
  // The line's name from its device capabilities.
  virtual TapiAnswer<std::string> LineName(TapiApp app, std::uint32_t device, std::uint32_t version) = 0;
  // Opens the line for monitoring only (no privilege, no media modes).
  virtual TapiAnswer<TapiLine> Open(TapiApp app, std::uint32_t device, std::uint32_t version) = 0;
  // The calls on address 0 of the line.
  virtual TapiAnswer<std::vector<TapiCall>> NewCalls(TapiLine line) = 0;
  // The call's data rate in bit/s.
  virtual TapiAnswer<std::uint32_t> CallRate(TapiCall call) = 0;
  // Ends the session and closes every line it opened.
  virtual TapiResult Shutdown(TapiApp app) = 0;
};

// The telephony functions, one by one, as a run-time loaded library offers
// them.
enum class TapiFunction {
  Initialize,
  NegotiateApiVersion,
  GetDevCaps,
  Open,
  GetNewCalls,
  GetCallInfo,
  Shutdown,
};
inline constexpr std::size_t kTapiFunctionCount = 7;

class TelephonyModule {
 public:
  virtual ~TelephonyModule() = default;
  // Loads the library; false when it is missing.
  virtual bool Load() = 0;
  // Resolves one function of the loaded library; false when it is missing.
  virtual bool Resolve(TapiFunction function) = 0;
  // The functions; only resolved ones are called.
  virtual Telephony& Functions() = 0;
};

// The millisecond tick count (wrapping at 2^32) and waiting.
class SystemTime {
 public:
  virtual ~SystemTime() = default;
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
};

// One system's set of sources, and which family it is.
class PlatformSources {
 public:
  virtual ~PlatformSources() = default;
  virtual std::uint32_t PlatformId() const = 0;
  virtual DynamicStatisticsSource& DynamicStatistics() = 0;
  virtual PerformanceCounterLibrary& PerformanceCounters() = 0;
  virtual DialupConnectionSource& Connections() = 0;
  virtual TelephonyModule& TelephonyLibrary() = 0;
  virtual SystemTime& Time() = 0;
  // A measurement starts and is about to read the system: sources that
  // reuse what they last read look again.
  virtual void BeginMeasurement() {}
};

}  // namespace tarimetar::dunstat
