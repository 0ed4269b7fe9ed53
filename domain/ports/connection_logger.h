#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace tarimetar {

// One finished connection as the counting lifecycle hands it over.
struct FinishedConnection {
  DateTime start = 0;
  DateTime end = 0;
  double cost = 0;
  std::int32_t impulses = 0;
  std::string typeName;  // UTF-8
};

// Appends finished connections to the connection log.
class ConnectionLogger {
 public:
  virtual ~ConnectionLogger() = default;
  virtual void LogConnection(const FinishedConnection& connection) = 0;
  // The connection in progress as it stands at a counting tick (end = now),
  // kept so it can be logged after a crash. Loggers without a journal ignore it.
  virtual void UpdateJournal(const FinishedConnection& /*soFar*/) {}
};

}  // namespace tarimetar
