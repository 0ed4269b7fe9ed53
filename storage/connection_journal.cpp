/*
 * Keeps one connection's log and transfer records in a fixed-size journal file and reads them back
 * with checks. EncodeEntry lays out magic, a connection id taken from the start time, both records
 * and a CRC-32; DecodeEntry accepts that layout or the older one without id and checksum, and
 * every decoded entry must pass EntryFault. ConnectionJournal writes through an atomic replace,
 * reads one whole file, and can remove, move or set aside the file; after a move its path follows
 * the file. The free functions list numbered and set-aside journals in the data directory.
 */
#include "storage/connection_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/atomic_file.h"
#include "storage/file_io.h"

namespace tarimetar {
namespace {

// "TMJ" and a format version. Version 2: magic, connection id, the two
// records as they are logged, CRC-32 of everything before it. Version 1
// (still read): magic and the two records.
constexpr std::array<unsigned char, 4> kMagic = {'T', 'M', 'J', 2};
constexpr std::array<unsigned char, 4> kMagicV1 = {'T', 'M', 'J', 1};
constexpr std::size_t kIdSize = 8;
constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kRecordsSize = kLogRecordSize + kTransferRecordSize;
// Version 2 is the version 1 layout plus the 8-byte id and the 4-byte checksum, so the two sizes
// always differ and the size alone picks the decoder.
constexpr std::size_t kEntrySize = kMagic.size() + kIdSize + kRecordsSize + kChecksumSize;
constexpr std::size_t kEntrySizeV1 = kMagicV1.size() + kRecordsSize;
constexpr std::size_t kNameLengthOffset = 28;  // in a log record

// 9999-12-31 in days since 1899-12-30: later instants are no connection's.
constexpr double kLastPlausibleDay = 2958465;

using EntryBytes = std::array<unsigned char, kEntrySize>;

std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Bitwise reflected CRC: 0U - (crc & 1U) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is XORed in only then, without a branch. With no data the
    // result is ~0xFFFFFFFF, that is 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

void PutLittleEndian(unsigned char* out, std::uint64_t value, std::size_t size) {
  // Lowest byte first; 0x0102 with size 4 gives 02 01 00 00, and bits above size bytes are
  // dropped.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const unsigned char* in, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

EntryBytes EncodeEntry(const JournalEntry& entry) {
  EntryBytes bytes{};
  const LogRecordBytes log = EncodeLogRecord(entry.log);
  const TransferRecordBytes transfer = EncodeTransferRecord(entry.transfer);
  auto out = std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
  // PutLittleEndian does not move out, so the next copy starts kIdSize bytes further on.
  PutLittleEndian(&*out, ConnectionId(entry.log.start), kIdSize);
  out = std::copy(log.begin(), log.end(), out + kIdSize);
  out = std::copy(transfer.begin(), transfer.end(), out);
  // The checksum covers magic, id and both records, everything written before it.
  PutLittleEndian(&*out, Crc32(bytes.data(), kEntrySize - kChecksumSize), kChecksumSize);
  return bytes;
}

StorageError Invalid(const std::string& path, const std::string& why) {
  return StorageError{StorageErrorCode::Invalid, path + ": " + why};
}

// The two records at `records`, validated.
Result<JournalEntry> DecodeRecords(const std::string& path, const unsigned char* records) {
  // The raw name-length byte is checked before the records are decoded; EntryFault checks the
  // decoded length again.
  if (records[kNameLengthOffset] > kMaxNameBytes) return Invalid(path, "name longer than a record holds");
  JournalEntry entry;
  entry.log = DecodeLogRecord(records);
  entry.transfer = DecodeTransferRecord(records + kLogRecordSize);
  if (std::string fault = EntryFault(entry); !fault.empty()) return Invalid(path, fault);
  return entry;
}

Result<JournalEntry> DecodeEntry(const std::string& path, std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // A version 1 entry has no checksum or id, so EntryFault is its only check.
  if (bytes.size() == kEntrySizeV1 && std::equal(kMagicV1.begin(), kMagicV1.end(), data)) {
    return DecodeRecords(path, data + kMagicV1.size());
  }
  // The size is tested first, so std::equal never reads past a short input.
  if (bytes.size() != kEntrySize || !std::equal(kMagic.begin(), kMagic.end(), data)) {
    return Invalid(path, "not a whole journal entry");
  }
  const std::size_t checked = kEntrySize - kChecksumSize;
  // Order of checks: checksum, then record contents, then the id against the decoded start.
  if (GetLittleEndian(data + checked, kChecksumSize) != Crc32(data, checked)) {
    return Invalid(path, "checksum does not match");
  }
  Result<JournalEntry> entry = DecodeRecords(path, data + kMagic.size() + kIdSize);
  if (entry && GetLittleEndian(data + kMagic.size(), kIdSize) != ConnectionId(entry->log.start)) {
    return Invalid(path, "connection id does not match its records");
  }
  return entry;
}

// The range test also rejects NaN and day 0, and infinities fail isfinite.
bool PlausibleInstant(DateTime instant) { return std::isfinite(instant) && instant > 0 && instant <= kLastPlausibleDay; }

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // Keeps the trailing slash: "a/b" gives "a/", a bare name gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  // lstat, so a dangling symbolic link counts as present and SetAside never picks its name.
  return ::lstat(path.c_str(), &info) == 0;
}

// "veza.jnl.N" with N a positive decimal number without leading zeros.
bool ParseJournalNumber(std::string_view name, unsigned& number) {
  const std::string prefix = std::string(kJournalFileName) + ".";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view digits = name.substr(prefix.size());
  // Nine digits at most keep the number below 10^9, within a 32-bit unsigned. "veza.jnl.07",
  // "veza.jnl.1a" and "veza.jnl." are all rejected; digits[0] exists because the name is longer
  // than the prefix.
  if (digits.size() > 9 || digits[0] == '0') return false;
  number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

std::vector<std::string> DirectoryNames(std::string_view dataDir) {
  std::vector<std::string> names;
  const std::string dir = dataDir.empty() ? std::string(".") : std::string(dataDir);
  DIR* stream = ::opendir(dir.c_str());
  // An unreadable directory yields no names, so callers see no journals rather than an error.
  if (stream == nullptr) return names;
  while (const dirent* item = ::readdir(stream)) names.emplace_back(item->d_name);
  ::closedir(stream);
  return names;
}

}  // namespace

std::string EncodeJournal(const JournalEntry& entry) {
  const EntryBytes bytes = EncodeEntry(entry);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Error messages name "journal" instead of a path.
Result<JournalEntry> DecodeJournal(std::string_view bytes) { return DecodeEntry("journal", bytes); }

std::uint64_t ConnectionId(DateTime start) {
  std::uint64_t bits = 0;
  // The id is the raw bit pattern of the start time, so two records match only when their starts
  // are bit-for-bit equal.
  std::memcpy(&bits, &start, sizeof bits);
  return bits;
}

std::string EntryFault(const JournalEntry& entry) {
  const LogRecord& log = entry.log;
  // Checks run in this order and the first failure is returned; an empty string means the entry is
  // valid.
  if (!PlausibleInstant(log.start) || !PlausibleInstant(log.end)) return "start or end is not a date";
  if (log.end < log.start) return "ends before it starts";
  if (!std::isfinite(log.cost) || log.cost < 0) return "cost is not a finite amount";
  if (log.impulses < 0) return "negative number of impulses";
  if (log.nameLength > kMaxNameBytes) return "name longer than a record holds";
  if (ConnectionId(entry.transfer.start) != ConnectionId(log.start)) return "records of two connections";
  return {};
}

ConnectionJournal::ConnectionJournal(std::string_view dataDir)
    : path_(JoinDataPath(dataDir, kJournalFileName)) {}

ConnectionJournal ConnectionJournal::AtPath(std::string path) { return ConnectionJournal(std::move(path), 0); }

Status ConnectionJournal::Write(const JournalEntry& entry) {
  // Through the atomic replace, a crash leaves either the previous entry or the new one.
  return ReplaceFileAtomically(path_, EncodeJournal(entry));
}

Result<JournalEntry> ConnectionJournal::Read() const {
  // Non-blocking: a FIFO planted under the journal's name must not hang the
  // start.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrnoError("cannot open", path_, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    // info stays zeroed when fstat itself fails, so a nonzero mode means the file was read and is
    // not regular, as a FIFO or directory would be.
    if (info.st_mode != 0 && !S_ISREG(info.st_mode)) {
      return StorageError{StorageErrorCode::NotRegular, "not a regular file: " + path_};
    }
    return ErrnoError("cannot read", path_, error);
  }
  // A longer file gives kEntrySize + 1 bytes and fails the size check as "not a whole journal
  // entry"; a version 1 file reads as its own shorter size.
  std::string bytes(kEntrySize + 1, '\0');  // one byte more tells a longer file
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  const int error = errno;
  ::close(fd);
  // A failed read says nothing about the journal: it is left for a later try.
  if (n < 0) return ErrnoError("cannot read", path_, error);
  bytes.resize(static_cast<std::size_t>(n));
  return DecodeEntry(path_, bytes);
}

bool ConnectionJournal::Exists() const { return PathExists(path_); }

Status ConnectionJournal::Remove() {
  // A missing file counts as removed, so Remove can be called twice; the directory sync makes the
  // unlink last.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return ErrnoError("cannot remove", path_, errno);
  SyncDirectory(DirectoryOf(path_));
  return {};
}

Result<std::string> ConnectionJournal::SetAside() {
  std::string target = path_ + std::string(kSetAsideSuffix);
  // The first free name wins: the suffix alone, then suffix ".2", ".3" and so on.
  for (int n = 2; PathExists(target); ++n) target = path_ + std::string(kSetAsideSuffix) + "." + std::to_string(n);
  if (Status moved = MoveTo(target); !moved) return moved.error();
  return target;
}

Status ConnectionJournal::MoveTo(const std::string& path) {
  // Never replaces an existing file, and needs no free space.
  if (Status moved = MoveNoReplace(path_, path); !moved) return moved;
  SyncDirectory(DirectoryOf(path_));
  // path_ changes only after a successful move, so a failure leaves the object on the old file.
  path_ = path;
  return {};
}

std::vector<NumberedJournal> UnloggedJournals(std::string_view dataDir) {
  std::vector<NumberedJournal> journals;
  for (const std::string& name : DirectoryNames(dataDir)) {
    unsigned number = 0;
    if (ParseJournalNumber(name, number)) journals.push_back({number, JoinDataPath(dataDir, name)});
  }
  // Sorted by number, so journal 2 comes before journal 10, which a string sort would reverse.
  std::sort(journals.begin(), journals.end(),
            [](const NumberedJournal& a, const NumberedJournal& b) { return a.number < b.number; });
  return journals;
}

std::string UnloggedJournalPath(std::string_view dataDir, unsigned number) {
  return JoinDataPath(dataDir, std::string(kJournalFileName) + "." + std::to_string(number));
}

std::vector<std::string> SetAsideJournals(std::string_view dataDir) {
  std::vector<std::string> paths;
  for (const std::string& name : DirectoryNames(dataDir)) {
    // The name must start with the journal name and contain the suffix anywhere; the result is
    // sorted as strings, so ".10" comes before ".2".
    if (name.rfind(kJournalFileName, 0) == 0 && name.find(kSetAsideSuffix) != std::string::npos) {
      paths.push_back(JoinDataPath(dataDir, name));
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace tarimetar
