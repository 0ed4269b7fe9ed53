// The floor program beside `tarimetar-cli stats --kind hours` over a whole
// log: the same essential work done as plainly as possible (see
// stats_floor.h), printing the buckets as lines. Usage: stats_floor LOG
// (the transfer file is LOG with "stt" for its last three characters).
#include <cstdio>
#include <string>

#include "bench/stats_floor.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stats_floor LOG\n");
    return 2;
  }
  const std::string log = argv[1];
  const std::string transfers = log.substr(0, log.size() >= 3 ? log.size() - 3 : 0) + "stt";
  const tarimetar::bench::FloorResult result = tarimetar::bench::FloorHours(log, transfers);
  for (std::size_t hour = 0; hour < result.hours.size(); ++hour) {
    for (std::size_t type = 0; type < result.names.size(); ++type) {
      const auto& t = result.hours[hour][type];
      if (t.count == 0) continue;
      std::printf("%zu\t%s\t%.17g\t%.17g\t%.17g\t%.17g\t%u\n", hour, result.names[type].c_str(), t.time,
                  t.cost, t.received, t.sent, t.count);
    }
  }
  return 0;
}
