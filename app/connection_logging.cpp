#include "app/connection_logging.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "storage/file_io.h"

namespace tarimetar {
namespace {

// The writer never waits long for a reader; after this it writes anyway.
constexpr auto kWriteLockPatience = std::chrono::milliseconds(200);
constexpr std::uint32_t kJournalIntervalMs = 10000;
constexpr std::uint32_t kNoSpeed = 9600;
constexpr std::size_t kStartBytes = sizeof(DateTime);

bool LastRecordHasStart(int fd, off_t wholeSize, std::size_t recordSize,
                        const unsigned char* start) {
  if (wholeSize < static_cast<off_t>(recordSize)) return false;
  unsigned char last[kStartBytes];
  const off_t offset = wholeSize - static_cast<off_t>(recordSize);
  return ::pread(fd, last, kStartBytes, offset) == static_cast<ssize_t>(kStartBytes) &&
         std::memcmp(last, start, kStartBytes) == 0;
}

// One attempt on an open, locked file. The file may have been deleted (by
// the consumption window) between open and lock: then nothing is written
// and the caller opens the path again.
enum class Attempt { Done, Unlinked };

Attempt AppendToOpenFile(int fd, const unsigned char* record, std::size_t recordSize,
                         bool skipIfLastHasSameStart, AppendResult& result) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result = AppendResult::Failed;
    return Attempt::Done;
  }
  if (info.st_nlink == 0) return Attempt::Unlinked;
  const off_t wholeSize = info.st_size - info.st_size % static_cast<off_t>(recordSize);
  if (skipIfLastHasSameStart && LastRecordHasStart(fd, wholeSize, recordSize, record)) {
    result = AppendResult::AlreadyLogged;
    return Attempt::Done;
  }
  const bool ok = WriteAllAt(fd, record, recordSize, wholeSize) && ::fdatasync(fd) == 0;
  result = ok ? AppendResult::Written : AppendResult::Failed;
  return Attempt::Done;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

AppendResult AppendRecord(const std::string& path, const unsigned char* record,
                          std::size_t recordSize, bool skipIfLastHasSameStart) {
  if (IsReadOnlyFile(path)) return AppendResult::ReadOnly;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      return errno == EACCES || errno == EROFS || errno == EPERM ? AppendResult::ReadOnly
                                                                   : AppendResult::Failed;
    }
    LockWithRetry(fd, LOCK_EX, kWriteLockPatience);
    AppendResult result = AppendResult::Failed;
    const Attempt outcome = AppendToOpenFile(fd, record, recordSize, skipIfLastHasSameStart, result);
    ::close(fd);
    if (outcome == Attempt::Unlinked) continue;
    if (!existed) SyncDirectory(DirectoryOf(path));
    return result;
  }
  return AppendResult::Failed;
}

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
  const AppendResult logResult =
      AppendRecord(LogFilePath(dataDir_), logBytes.data(), logBytes.size(), replay);
  const AppendResult transferResult = AppendRecord(
      TransferFilePath(dataDir_), transferBytes.data(), transferBytes.size(), replay);
  return logResult != AppendResult::Failed && transferResult != AppendResult::Failed;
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
