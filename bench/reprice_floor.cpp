// The floor program beside `tarimetar-cli reprice` over a whole log: the log
// read record by record with the same reader, and nothing else than the sum
// of the logged costs printed. Usage: reprice_floor DIR
#include <cstdio>
#include <string>

#include "storage/connection_log.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reprice_floor DIR\n");
    return 2;
  }
  double paid = 0;
  std::size_t count = 0;
  const auto scanned = tarimetar::ScanLogFile(
      tarimetar::LogFilePath(argv[1]), tarimetar::RecordFileReading(),
      [&](std::span<const tarimetar::LogRecord> records) {
        for (const tarimetar::LogRecord& record : records) {
          paid += record.cost;
          ++count;
        }
      });
  if (!scanned) return 1;
  std::printf("%zu connections, paid %.2f\n", count, paid);
  return 0;
}
