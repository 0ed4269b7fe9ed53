/*
 * Keeps the last listing of the dial-up connections, capped at kCapacity. It copies one
 * connection's device name or PPP address into buffers the list owns, so a returned pointer stays
 * valid until the next call that writes the same buffer.
 */
#include "libs/dunstat/ras_connection_list.h"

#include <iterator>

#include "libs/dunstat/text_buffer.h"

namespace tarimetar::dunstat {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

}  // namespace

RasConnectionList::RasConnectionList(DialupConnectionSource& source) : source_(source) { Enumerate(); }

std::size_t RasConnectionList::Enumerate() {
  connections_.clear();
  // The size is checked again so a source that ignores capacity still leaves the list empty.
  if (auto listed = source_.Enumerate(kCapacity); listed && listed->size() <= kCapacity) {
    connections_ = std::move(*listed);
  }
  return connections_.size();
}

const char* RasConnectionList::DeviceName(std::size_t i) {
  if (i >= connections_.size()) return "";
  return CopyText(deviceBuffer_, std::size(deviceBuffer_), connections_[i].deviceName);
}

const char* RasConnectionList::IpAddress(std::size_t i) {
  Enumerate();
  if (i >= connections_.size()) return NoAddress();
  const auto projection = source_.PppIp(connections_[i].handle);
  if (!projection || projection->error != 0) return NoAddress();
  return CopyText(ipBuffer_, std::size(ipBuffer_), projection->ipAddress);
}

const char* RasConnectionList::NoAddress() { return CopyText(ipBuffer_, std::size(ipBuffer_), kNoAddress); }

}  // namespace tarimetar::dunstat
