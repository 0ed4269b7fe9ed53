// tarimetar-cli status on hand-made data directories: what waits to be
// logged and what was set aside, and the exit status scripts rely on.
#include <gtest/gtest.h>

#include <string>

#include "common/datetime.h"
#include "storage/connection_journal.h"
#include "tests/storage/log_files.h"
#include "tests/support/run_cli.h"

namespace tarimetar {
namespace {

// Converts seconds to days by dividing by kSecondsPerDay, so 120 seconds from 09:30 ends at 09:32.
// Only the transfer record's start is set.
JournalEntry Entry(DateTime start, double seconds, const char* name) {
  JournalEntry entry;
  entry.log = testing::MakeLogRecord(start, start + seconds / kSecondsPerDay, 0.75, 3, name);
  entry.transfer.start = start;
  return entry;
}

TEST(StatusCliTest, ListsWaitingAndSetAsideJournalsAndExitsOneWhileAnyIs) {
  testing::TempDir dir;
  // On an empty directory the command exits 0 and reports the log as missing with no waiting
  // connections.
  const testing::CliRun clean = testing::RunCli({"status", "--dir", dir.Path()});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_NE(clean.out.find("Connection log: " + dir.File("veza.dat") + " (missing)"), std::string::npos)
      << clean.out;
  EXPECT_NE(clean.out.find("Connections waiting to be logged: 0"), std::string::npos);

  const DateTime start = EncodeDateTime(2026, 12, 13, 9, 30, 0);
  // The log holds two zeroed records and 7 extra bytes, which status reports as a partial record.
  testing::WriteBytes(dir.File("veza.dat"), std::string(2 * kLogRecordSize + 7, '\0'));
  // The expected listing shows veza.jnl.2 under the waiting connections, with its times, impulses,
  // cost and name.
  ASSERT_TRUE(ConnectionJournal::AtPath(dir.File("veza.jnl.2")).Write(Entry(start, 120, "HiNet")));
  // The start is one day after HiNet's. The test only requires the name Iskon to appear somewhere
  // in the output.
  ASSERT_TRUE(ConnectionJournal(dir.Path()).Write(Entry(start + 1, 10, "Iskon")));
  testing::WriteBytes(dir.File("veza.jnl.1.bad"), "garbage");
  const testing::CliRun waiting = testing::RunCli({"status", "--dir", dir.Path()});
  // Exit status 1 signals that something is waiting or was set aside.
  EXPECT_EQ(waiting.exitCode, 1) << waiting.err;
  for (const std::string& line :
       {std::string("(2 records, 7 bytes of a partial record)"),
        "Connections waiting to be logged: 1\n  " + dir.File("veza.jnl.2") +
            ": 2026-12-13 09:30:00 - 2026-12-13 09:32:00, 3 impulses, cost 0.75, HiNet\n",
        std::string("Iskon"), "Damaged journals set aside: 1\n  " + dir.File("veza.jnl.1.bad") + "\n"}) {
    EXPECT_NE(waiting.out.find(line), std::string::npos) << line << "\nin:\n" << waiting.out;
  }
}

}  // namespace
}  // namespace tarimetar
