#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "libs/dunstat/linux/pppd_link_view.h"
#include "libs/dunstat/ports.h"
#include "platform/linux/pppd/links.h"
#include "platform/linux/pppd/root.h"

// The library's sources on Linux, over its view of the pppd links: the
// connections pppd made, their interfaces' byte counters in sysfs, and the
// modem's connect speed as the call's rate.
namespace tarimetar::dunstat {

// What a connection's IP projection reports while pppd has no address yet.
inline constexpr std::uint32_t kProjectionNotComplete = 1;

class PppdConnectionSource final : public DialupConnectionSource {
 public:
  explicit PppdConnectionSource(PppdViewConnections& dialup) : dialup_(dialup) {}

  std::optional<std::vector<RasConnection>> Enumerate(std::size_t capacity) override;
  std::optional<PppIpProjection> PppIp(ConnectionHandle connection) override;
  std::optional<std::string> StatusDeviceName(ConnectionHandle connection) override;

 private:
  PppdViewConnections& dialup_;
};

// Telephony where every connection's device is a line carrying one call,
// whose rate is the connect speed pppd's chat reported. Always available.
class PppdTelephony final : public TelephonyModule, public Telephony {
 public:
  explicit PppdTelephony(PppdViewConnections& dialup) : dialup_(dialup) {}

  bool Load() override { return true; }
  bool Resolve(TapiFunction) override { return true; }
  Telephony& Functions() override { return *this; }

  TapiAnswer<TapiSession> Initialize(std::string_view appName) override;
  TapiAnswer<std::uint32_t> NegotiateApiVersion(TapiApp app, std::uint32_t device, std::uint32_t low,
                                                std::uint32_t high) override;
  TapiAnswer<std::string> LineName(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<TapiLine> Open(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<std::vector<TapiCall>> NewCalls(TapiLine line) override;
  TapiAnswer<std::uint32_t> CallRate(TapiCall call) override;
  TapiResult Shutdown(TapiApp app) override;

 private:
  bool IsLine(std::uint32_t device) const { return device < lines_.size(); }

  PppdViewConnections& dialup_;
  std::vector<RasConnection> lines_;  // the connections when the session began
};

// The two byte counters of all dial-up links: the sums of rx_bytes and
// tx_bytes in /sys/class/net/<if>/statistics/ over the interfaces of the
// active dial-up connections. Values are the sums' low 32 bits, so that
// differences stay right across the wrap. A counter none of whose files
// can be read keeps its previous value.
class SysfsTrafficCounters final : public PerformanceCounterLibrary {
 public:
  // The interfaces of the active dial-up connections; nullopt when they
  // cannot be listed.
  using InterfaceLister = std::function<std::optional<std::vector<std::string>>()>;

  SysfsTrafficCounters(PppdRoot root, InterfaceLister interfaces);

  bool Load() override { return true; }
  void Unload() override {}
  std::optional<CounterQuery> OpenQuery() override;
  void CloseQuery(CounterQuery) override {}
  std::optional<CounterHandle> AddCounter(CounterQuery query, std::string_view path) override;
  void RemoveCounter(CounterHandle) override {}
  bool CollectQueryData(CounterQuery query) override;
  std::optional<std::int32_t> FormattedLongValue(CounterHandle counter) override;

 private:
  struct Counter {
    const char* path;
    const char* file;
    std::optional<std::int32_t> value;
  };

  std::optional<std::int32_t> Sum(const std::vector<std::string>& interfaces, const char* file) const;
  Counter* Find(CounterHandle counter);

  PppdRoot root_;
  InterfaceLister interfaces_;
  Counter counters_[2];
};

// The interfaces of the dial-up connections, each once.
std::vector<std::string> PppdInterfaces(const std::vector<PppdConnection>& connections);

// A decimal counter file ("123\n"); nullopt when it is anything else.
std::optional<std::uint64_t> ParseCounter(std::string_view text);

}  // namespace tarimetar::dunstat
