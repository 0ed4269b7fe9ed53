#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "libs/dunstat/ports.h"

// Finding the dial-up adapter among the dynamic statistics values.
namespace tarimetar::dunstat {

// Empties names and lists the adapters whose "TotalBytesRecvd" value the key
// holds, in the key's order; the number found (0 when the key cannot be
// opened, names then left as they were).
std::size_t DiscoverAdapters(DynamicStatisticsSource& source, std::vector<std::string>& names);

// Chooses the adapter whose statistics are read: up to three discoveries
// (with a 100 ms wait after each empty one when waitBetweenAttempts), then
// the first adapter not reporting 9600 bit/s, else a well-known adapter name,
// else the first one. Answers "" when none is found, and current when the
// key cannot be opened for reading after discovery.
std::string SelectAdapter(DynamicStatisticsSource& source, std::vector<std::string>& names,
                          const std::string& current, SystemTime& time, bool waitBetweenAttempts);

}  // namespace tarimetar::dunstat
