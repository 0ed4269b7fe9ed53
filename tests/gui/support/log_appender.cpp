// Appends numbered connections to a connection log as the counter does
// (exclusive lock, flushed): argv[1] the log's path, argv[2] how many. The
// n-th connection has n impulses. An append that reports failure is tried
// again, as the counter logs it again from its journal; each such retry is
// written to stderr.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/connection_logging.h"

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
    int attempts = 0;
    tarimetar::AppendResult result;
    while ((result = tarimetar::AppendRecord(path, bytes.data(), bytes.size())) !=
               tarimetar::AppendResult::Written &&
           ++attempts < 10) {
      std::fprintf(stderr, "append %d: %s, again\n", n,
                   result == tarimetar::AppendResult::ReadOnly ? "read-only" : "failed");
    }
    if (result != tarimetar::AppendResult::Written) return 1;
    ::usleep(300);
  }
  return 0;
}
