#pragma once

#include <cstddef>
#include <vector>

#include "libs/dunstat/ports.h"

// The active dial-up connections as last listed, and the device name and IP
// address of one of them in buffers the list owns.
namespace tarimetar::dunstat {

class RasConnectionList {
 public:
  static constexpr std::size_t kCapacity = 16;
  static constexpr std::size_t kIpBufferSize = 32;
  static constexpr std::size_t kDeviceBufferSize = 64;

  explicit RasConnectionList(DialupConnectionSource& source);

  // Lists the connections again; empty when listing fails or more than
  // kCapacity are up. Returns how many there are.
  std::size_t Enumerate();
  // The device name of connection i as last listed, copied into the device
  // buffer (a longer name is cut); "" when there is no such connection.
  const char* DeviceName(std::size_t i);
  // Lists the connections, then the PPP IP address of connection i in the
  // IP buffer; "0.0.0.0" when there is none or its negotiation is not done.
  const char* IpAddress(std::size_t i);

  const std::vector<RasConnection>& Connections() const { return connections_; }

 private:
  const char* NoAddress();

  DialupConnectionSource& source_;
  std::vector<RasConnection> connections_;
  char ipBuffer_[kIpBufferSize] = {};
  char deviceBuffer_[kDeviceBufferSize] = {};
};

}  // namespace tarimetar::dunstat
