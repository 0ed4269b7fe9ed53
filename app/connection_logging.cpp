#include "app/connection_logging.h"

#include <utility>

namespace tarimetar {
namespace {

constexpr std::uint32_t kJournalIntervalMs = 10000;
constexpr std::uint32_t kNoSpeed = 9600;

}  // namespace

std::uint32_t LoggedSpeed(const CounterFlags& flags) {
  std::int64_t speed = flags.lastSpeed;
  if (flags.isdn && flags.isdnSpeed > 0) speed = flags.isdnSpeed;
  if (speed <= 0 || speed == kNoSpeed || speed > UINT32_MAX) return 0;
  return static_cast<std::uint32_t>(speed);
}

FileConnectionLogger::FileConnectionLogger(std::string dataDir, const CounterSettings& settings,
                                           const CounterFlags& flags, LoggerPorts ports)
    : dataDir_(std::move(dataDir)),
      settings_(settings),
      flags_(flags),
      ports_(ports),
      journal_(dataDir_) {}

void FileConnectionLogger::LogConnection(const FinishedConnection& connection) {
  LogUnloggedJournal();  // an earlier connection first, to keep the order
  if (!WantsConnectionLogged()) {
    DropJournal();
    return;
  }
  const LogRecord log = MakeLogRecord(connection);
  const TransferRecord transfer = MakeTransferRecord(log.start);
  if (AppendBoth(log, transfer, false)) {
    DropJournal();
    return;
  }
  // The finished connection, not its last tick, is kept for a later attempt
  // (the next connection or the next start).
  if (!unloggedInJournal_) unloggedInJournal_ = journal_.Write({log, transfer}).ok();
  journalWritten_ = false;
}

void FileConnectionLogger::UpdateJournal(const FinishedConnection& soFar) {
  const std::uint32_t now = ports_.clock.TickCount();
  if (journalWritten_ && now - lastJournalTick_ < kJournalIntervalMs) return;
  if (!LogUnloggedJournal()) {
    // The journal keeps the connection that could not be logged; it is
    // tried again after the interval.
    journalWritten_ = true;
    lastJournalTick_ = now;
    return;
  }
  const LogRecord log = MakeLogRecord(soFar);
  if (journal_.Write({log, MakeTransferRecord(log.start)})) {
    journalWritten_ = true;
    lastJournalTick_ = now;
  }
}

bool FileConnectionLogger::RecoverJournal() {
  const Result<JournalEntry> entry = journal_.Read();
  if (!entry) {
    journal_.Remove();  // nothing, or not a whole entry
    return false;
  }
  if (!WantsConnectionLogged()) {
    journal_.Remove();
    return false;
  }
  if (AppendBoth(entry->log, entry->transfer, true)) journal_.Remove();
  return true;
}

bool FileConnectionLogger::WantsConnectionLogged() const {
  if (settings_.AutoWrite) return true;
  const std::string question =
      ports_.texts.GetLangText("IDS_WANT_TO_SAVE", "Da li želite snimiti ovu vezu u datoteku?");
  return ports_.messages.Confirm(question);
}

LogRecord FileConnectionLogger::MakeLogRecord(const FinishedConnection& connection) const {
  LogRecord record;
  record.start = connection.start;
  record.end = connection.end;
  record.cost = connection.cost;
  record.impulses = connection.impulses;
  record.SetNameUtf8(connection.typeName);
  return record;
}

TransferRecord FileConnectionLogger::MakeTransferRecord(DateTime start) const {
  TransferRecord record;
  record.start = start;
  if (ports_.statistics.IsBound()) {
    record.received = ports_.statistics.TotalReceived();
    record.sent = ports_.statistics.TotalSent();
  }
  record.speed = LoggedSpeed(flags_);
  return record;
}

bool FileConnectionLogger::AppendBoth(const LogRecord& log, const TransferRecord& transfer,
                                      bool replay) {
  const LogRecordBytes logBytes = EncodeLogRecord(log);
  const TransferRecordBytes transferBytes = EncodeTransferRecord(transfer);
  const auto logResult =
      AppendRecord(LogFilePath(dataDir_), logBytes.data(), logBytes.size(), replay);
  const auto transferResult = AppendRecord(
      TransferFilePath(dataDir_), transferBytes.data(), transferBytes.size(), replay);
  return AppendedOrReadOnly(logResult) && AppendedOrReadOnly(transferResult);
}

bool FileConnectionLogger::LogUnloggedJournal() {
  if (!unloggedInJournal_) return true;
  const Result<JournalEntry> entry = journal_.Read();
  if (entry && !AppendBoth(entry->log, entry->transfer, true)) return false;
  journal_.Remove();
  unloggedInJournal_ = false;
  return true;
}

// A journal holding a connection that could not be logged stays.
void FileConnectionLogger::DropJournal() {
  if (!unloggedInJournal_) journal_.Remove();
  journalWritten_ = false;
}

}  // namespace tarimetar
