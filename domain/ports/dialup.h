#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The system's dial-up networking as connection detection and the choice of
// connection type see it: active connections, dial-up entries, the
// telephony line and the dialer's "Connect" button.
namespace tarimetar {

// Identifies one active connection; 0 is never a valid handle.
using DialupHandle = std::uint64_t;

// Connection states, numbered as detection relies on: below
// kDialupAuthenticate the port is being opened and the device connected;
// from kDialupAuthenticate on the call is up (and charged).
inline constexpr int kDialupOpenPort = 0;
inline constexpr int kDialupConnectDevice = 2;
inline constexpr int kDialupAllDevicesConnected = 4;
inline constexpr int kDialupAuthenticate = 5;
inline constexpr int kDialupConnected = 0x2000;
inline constexpr int kDialupDisconnected = 0x2001;

struct DialupConnection {
  DialupHandle handle = 0;
  std::string entryName;
  std::string deviceType;  // "modem", "isdn", ...
  std::string deviceName;
};

// One link of a connection: the connection itself (sub-entry 1) or a
// further channel of a multilink bundle.
struct DialupLink {
  int subEntry = 1;
  int state = kDialupOpenPort;
  std::int64_t connectSpeed = 0;  // bit/s, 0 when unknown
};

class DialupConnections {
 public:
  virtual ~DialupConnections() = default;
  // The active connections in the system's order; nullopt when they cannot
  // be listed.
  virtual std::optional<std::vector<DialupConnection>> Enumerate() = 0;
  // The connection's state; nullopt when the handle is no longer valid or
  // the status cannot be read.
  virtual std::optional<int> State(DialupHandle handle) = 0;
  // The connection's links with their states and connect speeds; nullopt
  // when the handle is no longer valid.
  virtual std::optional<std::vector<DialupLink>> Links(DialupHandle handle) = 0;
  // Asks the system to hang the connection up and returns at once; false
  // when the request could not be made.
  virtual bool HangUp(DialupHandle handle) = 0;
  // The connection's IPv4 address in dotted form; empty when it has none.
  virtual std::string IpAddress(DialupHandle handle) = 0;
  // Starts dialing the entry and returns at once; false when it could not
  // be started.
  virtual bool Dial(const std::string& entryName) = 0;
};

// What an entry stores about the number it dials.
struct EntryProperties {
  bool useCountryAndAreaCodes = false;
  std::uint32_t countryCode = 0;
  std::string areaCode;
  std::string localPhoneNumber;
};

struct EntryPropertiesResult {
  std::optional<EntryProperties> properties;  // nullopt when not read
  std::string error;  // why, when there is something to say; else empty
};

class DialupEntries {
 public:
  virtual ~DialupEntries() = default;
  // The names of all dial-up entries in the system's order; empty when
  // there are none or they cannot be listed.
  virtual std::vector<std::string> EnumerateEntries() = 0;
  virtual EntryPropertiesResult Properties(const std::string& entryName) = 0;
};

// Call states of a monitored telephony line.
enum class CallState : std::uint32_t {
  Idle = 1,
  Offering = 2,
  Accepted = 4,
  Dialing = 16,
  Busy = 64,
  Connected = 256,
  Proceeding = 512,
  Disconnected = 16384,
};

// Identifies one call on the line; 0 is "no call".
using CallHandle = std::uint64_t;

// Monitors the call states of the first telephony line (line 0).
class TelephonyLine {
 public:
  using Callback = std::function<void(CallHandle call, CallState state)>;

  virtual ~TelephonyLine() = default;
  // Opens line 0 for monitoring; false when there is no line to monitor.
  virtual bool Open(Callback callback) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Delivers the call-state changes since the last poll through the
  // callback. The owner calls it on the user-interface thread.
  virtual void Poll() = 0;
  // Releases what the line holds for a call that has become idle.
  virtual void ReleaseCall(CallHandle call) = 0;
};

// The system dialer's "Connect" button, pressed after a dial was started.
class ConnectPress {
 public:
  virtual ~ConnectPress() = default;
  // Presses the button; false when the dialer's window is not (yet) there.
  virtual bool PressConnect() = 0;
};

}  // namespace tarimetar
