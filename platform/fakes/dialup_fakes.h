#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "domain/ports/dialup.h"

// In-memory dial-up networking for tests.
namespace tarimetar {

class FakeDialupConnections final : public DialupConnections {
 public:
  struct Connection {
    DialupConnection info;
    int state = kDialupConnectDevice;
    std::int64_t speed = 0;
    // Further links of a multilink bundle (sub-entries 2, 3, ...).
    std::vector<DialupLink> furtherLinks;
    std::string ip;
  };

  // Adds a connection at the end of the list; returns its handle.
  DialupHandle Add(const std::string& entryName, int state, std::int64_t speed = 0);
  // Null when there is no such connection.
  Connection* Get(DialupHandle handle);
  void Remove(DialupHandle handle);

  std::optional<std::vector<DialupConnection>> Enumerate() override;
  std::optional<int> State(DialupHandle handle) override;
  std::optional<std::vector<DialupLink>> Links(DialupHandle handle) override;
  bool HangUp(DialupHandle handle) override;
  std::string IpAddress(DialupHandle handle) override;
  bool Dial(const std::string& entryName) override;

  bool failEnumerate = false;
  bool failState = false;
  int enumerations = 0;
  std::vector<DialupHandle> hangUps;
  std::vector<std::string> dials;

 private:
  std::vector<Connection> connections_;
  DialupHandle nextHandle_ = 100;
};

class FakeDialupEntries final : public DialupEntries {
 public:
  void Add(const std::string& name, EntryProperties properties);
  void AddLocal(const std::string& name, const std::string& localNumber);
  // An entry listed whose properties cannot be read.
  void AddUnreadable(const std::string& name, std::string error);

  std::vector<std::string> EnumerateEntries() override { return names_; }
  EntryPropertiesResult Properties(const std::string& entryName) override;

  // Properties() raises, as a failing system library would.
  bool throwOnProperties = false;

 private:
  std::vector<std::string> names_;
  std::map<std::string, EntryPropertiesResult> properties_;
};

class FakeTelephonyLine final : public TelephonyLine {
 public:
  bool Open(Callback callback) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  // Delivers the queued call states.
  void Poll() override;
  void ReleaseCall(CallHandle call) override { released.push_back(call); }

  void Queue(CallHandle call, CallState state) { queued_.emplace_back(call, state); }

  bool openSucceeds = true;
  int opens = 0;
  std::vector<CallHandle> released;

 private:
  Callback callback_;
  bool open_ = false;
  std::vector<std::pair<CallHandle, CallState>> queued_;
};

class FakeConnectPress final : public ConnectPress {
 public:
  bool PressConnect() override;

  bool windowShown = false;
  int attempts = 0;
  int presses = 0;
};

}  // namespace tarimetar
