/*
 * In-memory fakes of the dial-up connections, phone-book entries, telephony line and connect
 * button. Members such as enumerations, hangUps and dials count and record calls, and flags such
 * as failEnumerate, failState and openSucceeds choose failures.
 */
#include "platform/fakes/dialup_fakes.h"

#include <algorithm>

namespace tarimetar {

DialupHandle FakeDialupConnections::Add(const std::string& entryName, int state,
                                        std::int64_t speed) {
  Connection connection;
  // Handles count up from nextHandle_, so each added connection gets a new one; device type and
  // port are fixed.
  connection.info = {nextHandle_++, entryName, "modem", "/dev/ttyS0"};
  connection.state = state;
  connection.speed = speed;
  connections_.push_back(connection);
  return connection.info.handle;
}

FakeDialupConnections::Connection* FakeDialupConnections::Get(DialupHandle handle) {
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const Connection& c) { return c.info.handle == handle; });
  // The pointer is into connections_, so an Add or Remove can invalidate it.
  return it == connections_.end() ? nullptr : &*it;
}

void FakeDialupConnections::Remove(DialupHandle handle) {
  std::erase_if(connections_, [&](const Connection& c) { return c.info.handle == handle; });
}

std::optional<std::vector<DialupConnection>> FakeDialupConnections::Enumerate() {
  // Counted before the failure check, so failed enumerations count too.
  ++enumerations;
  if (failEnumerate) return std::nullopt;
  std::vector<DialupConnection> list;
  for (const Connection& connection : connections_) list.push_back(connection.info);
  return list;
}

std::optional<int> FakeDialupConnections::State(DialupHandle handle) {
  const Connection* connection = Get(handle);
  if (connection == nullptr || failState) return std::nullopt;
  return connection->state;
}

std::optional<std::vector<DialupLink>> FakeDialupConnections::Links(DialupHandle handle) {
  const Connection* connection = Get(handle);
  if (connection == nullptr) return std::nullopt;
  // Link 1 mirrors the connection's own state and speed; furtherLinks follow it in order.
  std::vector<DialupLink> links{{1, connection->state, connection->speed}};
  links.insert(links.end(), connection->furtherLinks.begin(), connection->furtherLinks.end());
  return links;
}

bool FakeDialupConnections::HangUp(DialupHandle handle) {
  // Recorded even for an unknown handle; the connection stays in the list.
  hangUps.push_back(handle);
  return Get(handle) != nullptr;
}

std::string FakeDialupConnections::IpAddress(DialupHandle handle) {
  const Connection* connection = Get(handle);
  return connection == nullptr ? std::string() : connection->ip;
}

bool FakeDialupConnections::Dial(const std::string& entryName) {
  dials.push_back(entryName);
  return true;
}

void FakeDialupEntries::Add(const std::string& name, EntryProperties properties) {
  names_.push_back(name);
  // Adding a name again appends it to names_ once more and replaces its properties.
  properties_[name] = {std::move(properties), {}};
}

void FakeDialupEntries::AddLocal(const std::string& name, const std::string& localNumber) {
  EntryProperties properties;
  properties.localPhoneNumber = localNumber;
  Add(name, std::move(properties));
}

void FakeDialupEntries::AddUnreadable(const std::string& name, std::string error) {
  names_.push_back(name);
  properties_[name] = {std::nullopt, std::move(error)};
}

EntryPropertiesResult FakeDialupEntries::Properties(const std::string& entryName) {
  if (throwOnProperties) throw std::runtime_error("entry properties unavailable");
  const auto it = properties_.find(entryName);
  // An unknown name gives a default-constructed result.
  return it == properties_.end() ? EntryPropertiesResult{} : it->second;
}

bool FakeTelephonyLine::Open(Callback callback) {
  ++opens;
  callback_ = std::move(callback);
  // The callback is kept even when opening fails, but Poll delivers only while open.
  open_ = openSucceeds;
  return open_;
}

void FakeTelephonyLine::Poll() {
  // The queue is emptied before delivery, so anything queued afterwards waits for the next Poll.
  // With the line closed the taken entries are dropped.
  const auto queued = std::exchange(queued_, {});
  for (const auto& [call, state] : queued) {
    if (open_ && callback_) callback_(call, state);
  }
}

bool FakeConnectPress::PressConnect() {
  ++attempts;
  // Every attempt counts; a press counts only when the window is shown.
  if (!windowShown) return false;
  ++presses;
  return true;
}

}  // namespace tarimetar
