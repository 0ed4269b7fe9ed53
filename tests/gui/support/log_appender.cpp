// Appends numbered connections to a connection log as the counter does
// (exclusive lock, flushed): argv[1] the log's path, argv[2] how many. The
// n-th connection has n impulses. The first append that fails ends it with
// status 1, so a test sees any connection a deletion made the writer drop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "storage/connection_log.h"
#include "storage/record_append.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = argv[1];
  const int count = std::atoi(argv[2]);
  for (int n = 1; n <= count; ++n) {
    tarimetar::LogRecord record;
    record.start = tarimetar::EncodeDate(2020, 1, 1) + n / 86400.0;
    record.end = record.start + 60 / 86400.0;
    record.impulses = n;
    record.cost = n * 0.01;
    record.SetNameUtf8("Lokalni poziv");
    const auto bytes = tarimetar::EncodeLogRecord(record);
    const auto result = tarimetar::AppendRecord(path, bytes.data(), bytes.size());
    if (!result.ok()) {
      std::fprintf(stderr, "append %d: %s\n", n, result.error().message.c_str());
      return 1;
    }
    ::usleep(300);
  }
  return 0;
}
