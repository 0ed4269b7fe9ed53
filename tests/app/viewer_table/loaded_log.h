#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/viewer/connection_cont.h"
#include "tests/domain/viewer/viewer_logs.h"

// A connection log written to real files and loaded into the viewer's
// container, for the period and table tests.
namespace tarimetar::testing {

struct LoggedConnection {
  DateTime start = 0;
  DateTime end = 0;
  double cost = 0;
  int impulses = 0;
  std::string name = "Iskon";  // Windows-1250 bytes
  std::uint32_t received = 0;
  std::uint32_t sent = 0;
  std::uint32_t speed = 0;
};

class LoadedLog {
 public:
  explicit LoadedLog(const std::vector<LoggedConnection>& connections) {
    std::vector<LogRecord> records;
    std::vector<TransferRecord> transfers;
    for (const LoggedConnection& c : connections) {
      records.push_back(RawRecord(c.start, c.end, c.cost, c.impulses, c.name));
      transfers.push_back({c.start, c.received, c.sent, c.speed});
    }
    dir_.WriteLog(records);
    dir_.WriteTransfers(transfers);
    EXPECT_TRUE(container_.Load(dir_.Log(), dir_.Transfers(), 1000));
    EXPECT_EQ(container_.Connections().size(), connections.size());
  }

  STRConnectionCont& Container() { return container_; }

 private:
  LogDir dir_;
  STRConnectionCont container_;
};

}  // namespace tarimetar::testing
