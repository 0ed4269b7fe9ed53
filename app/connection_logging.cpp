#include "app/connection_logging.h"

#include <algorithm>
#include <utility>

namespace tarimetar {
namespace {

constexpr std::uint32_t kJournalIntervalMs = 10000;
constexpr std::uint32_t kNoSpeed = 9600;

// Whether the journal holds (a tick of) this connection, not an earlier one
// whose journal could not be removed.
bool HoldsConnection(const ConnectionJournal& journal, const JournalEntry& entry) {
  const Result<JournalEntry> held = journal.Read();
  return held && ConnectionId(held->log.start) == ConnectionId(entry.log.start);
}

std::uint32_t SaturatingSum(std::uint32_t a, std::uint32_t b) {
  return b > UINT32_MAX - a ? UINT32_MAX : a + b;
}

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
  LogHeldConnection();  // an earlier connection, still in veza.jnl
  FlushPending();       // the earlier connections first, to keep the order
  const LogRecord log = MakeLogRecord(connection);
  const JournalEntry entry{log, MakeTransferRecord(log.start)};
  carriedReceived_ = carriedSent_ = 0;
  if (!WantsConnectionLogged()) {
    RemoveInProgressJournal();
    return;
  }
  if (pending_.empty() && AppendBoth(entry, false)) {
    RemoveInProgressJournal();
    return;
  }
  KeepUnlogged(entry, journal_.Exists() ? &journal_ : nullptr);
  journal_ = ConnectionJournal(dataDir_);
  journalWritten_ = false;
  Notify();
}

void FileConnectionLogger::UpdateJournal(const FinishedConnection& soFar) {
  const std::uint32_t now = ports_.clock.TickCount();
  // The held connection's journal must not be overwritten by another one.
  LogHeldConnection();
  if (journalWritten_ && now - lastJournalTick_ < kJournalIntervalMs) return;
  RetryUnlogged();
  const LogRecord log = MakeLogRecord(soFar);
  // Tried again after the interval when the journal cannot be written.
  journal_.Write({log, MakeTransferRecord(log.start)});
  journalWritten_ = true;
  lastJournalTick_ = now;
}

bool FileConnectionLogger::RecoverJournal(bool holdInProgress) {
  std::vector<std::string> setAside;
  std::vector<ConnectionJournal> found;
  for (const NumberedJournal& numbered : UnloggedJournals(dataDir_)) {
    found.push_back(ConnectionJournal::AtPath(numbered.path));
  }
  found.push_back(journal_);
  bool recovered = false;
  for (ConnectionJournal& journal : found) {
    const Result<JournalEntry> entry = journal.Read();
    if (!entry) {
      const StorageErrorCode code = entry.error().code;
      if (code == StorageErrorCode::NotFound) continue;
      lastError_ = entry.error().message;
      // Only a journal that was read and is damaged (or is no file at all)
      // is set aside; one that could not be read now is tried at a later start.
      if (code != StorageErrorCode::Invalid && code != StorageErrorCode::NotRegular) continue;
      const Result<std::string> kept = journal.SetAside();
      setAside.push_back(kept ? *kept : journal.Path());
      continue;
    }
    if (journal.Path() != journal_.Path()) {
      // The user was asked about a numbered one when its connection ended.
      recovered = true;
      if (pending_.empty() && AppendBoth(*entry, true)) {
        journal.Remove();
      } else {
        pending_.push_back({*entry, journal.Path()});
      }
    } else if (holdInProgress) {
      held_ = *entry;
      recovered = true;
    } else {
      recovered = RecoverInProgress(*entry, journal) || recovered;
    }
  }
  if (!pending_.empty() || !setAside.empty()) Notify(std::move(setAside));
  return recovered;
}

bool FileConnectionLogger::RecoverInProgress(const JournalEntry& entry, ConnectionJournal& journal) {
  if (!WantsConnectionLogged()) {
    journal.Remove();
    return false;
  }
  if (pending_.empty() && AppendBoth(entry, true)) {
    journal.Remove();
    return true;
  }
  KeepUnlogged(entry, &journal);  // the next connection's journal must not overwrite it
  return true;
}

void FileConnectionLogger::LogHeldConnection() {
  if (!held_) return;
  const JournalEntry entry = *held_;
  held_.reset();
  const std::size_t before = pending_.size();
  RecoverInProgress(entry, journal_);
  journalWritten_ = false;
  if (pending_.size() != before) Notify();
}

void FileConnectionLogger::ResumeHeldConnection() {
  if (!held_) return;
  carriedReceived_ = held_->transfer.received;
  carriedSent_ = held_->transfer.sent;
  held_.reset();
  journalWritten_ = false;  // the first tick rewrites it
}

bool FileConnectionLogger::RetryUnlogged() {
  if (pending_.empty()) return true;
  const std::size_t before = pending_.size();
  const bool done = FlushPending();
  if (pending_.size() != before) Notify();
  return done;
}

bool FileConnectionLogger::FlushPending() {
  while (!pending_.empty()) {
    Pending& first = pending_.front();
    if (!AppendBoth(first.entry, true)) break;
    if (!first.journal.empty()) ConnectionJournal::AtPath(first.journal).Remove();
    pending_.pop_front();
  }
  // What is still only in memory gets its journal as soon as one can be
  // written.
  for (Pending& waiting : pending_) {
    if (!waiting.journal.empty()) continue;
    ConnectionJournal journal = ConnectionJournal::AtPath(UnloggedJournalPath(dataDir_, NextJournalNumber()));
    if (journal.Write(waiting.entry)) waiting.journal = journal.Path();
  }
  return pending_.empty();
}

void FileConnectionLogger::KeepUnlogged(const JournalEntry& entry, ConnectionJournal* existing) {
  ConnectionJournal numbered = ConnectionJournal::AtPath(UnloggedJournalPath(dataDir_, NextJournalNumber()));
  std::string kept;
  if (numbered.Write(entry)) {
    kept = numbered.Path();
    if (existing != nullptr) existing->Remove();
  } else if (existing != nullptr && HoldsConnection(*existing, entry) && existing->MoveTo(numbered.Path())) {
    // A full disk: the journal of the connection's last recorded tick is
    // kept under the new name; memory holds the finished connection.
    kept = numbered.Path();
  }
  pending_.push_back({entry, kept});
}

// Numbers only grow while the program runs, so a journal whose file has
// vanished does not lend its number to a later connection.
unsigned FileConnectionLogger::NextJournalNumber() {
  for (const NumberedJournal& journal : UnloggedJournals(dataDir_)) {
    lastJournalNumber_ = std::max(lastJournalNumber_, journal.number);
  }
  return ++lastJournalNumber_;
}

void FileConnectionLogger::RemoveInProgressJournal() {
  journal_.Remove();
  journalWritten_ = false;
}

void FileConnectionLogger::Notify(std::vector<std::string> setAside) {
  if (!listener_) return;
  listener_(LoggerStatus{pending_.size(), pending_.empty() ? std::string() : lastError_, std::move(setAside)});
}

bool FileConnectionLogger::WantsConnectionLogged() const {
  if (settings_.AutoWrite) return true;
  const std::string question =
      ports_.texts.GetLangText("IDS_WANT_TO_SAVE", "Da li želite snimiti ovu vezu u datoteku?");
  return ports_.messages.ConfirmKeepingData(question);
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
  record.received = carriedReceived_;
  record.sent = carriedSent_;
  if (ports_.statistics.IsBound()) {
    record.received = SaturatingSum(record.received, ports_.statistics.TotalReceived());
    record.sent = SaturatingSum(record.sent, ports_.statistics.TotalSent());
  }
  record.speed = LoggedSpeed(flags_);
  return record;
}

bool FileConnectionLogger::AppendBoth(const JournalEntry& entry, bool replay) {
  const LogRecordBytes logBytes = EncodeLogRecord(entry.log);
  const TransferRecordBytes transferBytes = EncodeTransferRecord(entry.transfer);
  const auto logResult = AppendRecord(LogFilePath(dataDir_), logBytes.data(), logBytes.size(), replay);
  const auto transferResult =
      AppendRecord(TransferFilePath(dataDir_), transferBytes.data(), transferBytes.size(), replay);
  for (const auto* result : {&logResult, &transferResult}) {
    if (!AppendedOrReadOnly(*result)) lastError_ = result->error().message;
  }
  return AppendedOrReadOnly(logResult) && AppendedOrReadOnly(transferResult);
}

}  // namespace tarimetar
