/*
 * Drives dial-up detection from a once-a-second tick. OnTick probes the ISDN speed while counting
 * and records whether today is Sunday. It then polls the first active connection, and that one
 * poll feeds the type choice, the waiting status line and StartOrStop, which begins or ends the
 * count through DetectionActions. State shared with the rest of the counter lives in CounterFlags,
 * which the watcher reads and writes. sunday_ and connectSoundPlayed_ belong to the watcher and
 * persist between ticks.
 */
#include "domain/dialup/dialup_watcher.h"

#include "common/datetime.h"
#include "common/decimal.h"
#include "domain/dialup/dialup_entries.h"

namespace tarimetar {
namespace {

// The DayOfWeek value taken as Sunday; only that day selects the weekend column of a type choice.
constexpr int kSunday = 1;

bool IsIsdnSpeed(std::int64_t speed) {
  return speed == kIsdnOneChannel || speed == kIsdnTwoChannels;
}

}  // namespace

DialupWatcher::DialupWatcher(const CounterSettings& settings, CounterFlags& flags,
                             const AssociationList& associations, DetectionActions& actions,
                             DialupWatcherPorts ports)
    : settings_(settings),
      flags_(flags),
      associations_(associations),
      actions_(actions),
      ports_(ports) {}

void DialupWatcher::OnTick() {
  // Probing runs before this tick's poll, so it still sees the link of a count that StartOrStop
  // may end below.
  if (flags_.counting) TestIsdn();
  sunday_ = DayOfWeek(ports_.clock.Now()) == kSunday;
  const DialupPoll poll = PollDialUp();
  // With no connection present at all, the sound flag resets so the next connection plays its
  // sound again.
  if (poll.connectedEntry.empty() && poll.presentEntry.empty()) connectSoundPlayed_ = false;
  // The type is chosen only while not counting, so a running count keeps the type it started with.
  if (settings_.DetectConnectionType && !flags_.counting) ChooseType(poll);
  if (poll.connectedEntry.empty() && settings_.DetectDialUp) {
    ports_.view.SetStatusLine(WaitingText());
  }
  // A pending dial is retried on every tick until PressConnect reports success.
  if (!flags_.counting && flags_.pendingConnectPress) PressConnect();
  StartOrStop(poll);
}

DialupPoll DialupWatcher::PollDialUp() {
  DialupPoll poll;
  const auto active = ports_.connections.Enumerate();
  // A missing or empty list leaves both names empty, which StartOrStop reads as no connection.
  if (!active || active->empty()) return poll;
  const DialupConnection& first = active->front();
  poll.presentEntry = first.entryName;
  const std::optional<int> state = ports_.connections.State(first.handle);
  if (!state) return poll;
  // Every state numbered from kDialupAuthenticate upward, except kDialupDisconnected, counts as
  // connected.
  if (*state >= kDialupAuthenticate && *state != kDialupDisconnected) {
    poll.connectedEntry = first.entryName;
  }
  if (*state == kDialupConnected) PlayConnectSoundOnce();
  return poll;
}

// Sequential tests, as each may change what the next one sees.
void DialupWatcher::TestIsdn() {
  // First phase: at most kIsdnSpeedPolls (15) samples, stopping once a known ISDN speed marks the
  // link as ISDN; a two-channel speed also starts the second channel.
  if (!flags_.isdn && flags_.speedPollCounter < kIsdnSpeedPolls) {
    const std::int64_t speed = ports_.control.TotalConnectSpeed();
    if (IsIsdnSpeed(speed)) flags_.isdnSpeed = speed;
    ++flags_.speedPollCounter;
    if (IsIsdnSpeed(speed)) flags_.isdn = true;
    if (speed == kIsdnTwoChannels) actions_.StartSecondChannel();
  }
  // Once the link is ISDN, this block also runs in the same tick the first phase set it, reading
  // the speed a second time.
  if (flags_.isdn && !flags_.secondChannelActive) {
    const std::int64_t speed = ports_.control.TotalConnectSpeed();
    if (IsIsdnSpeed(speed)) flags_.isdnSpeed = speed;
    if (speed == kIsdnTwoChannels) actions_.StartSecondChannel();
  }
  // With the second channel active, any reading other than the two-channel speed, including 0 on
  // failure, stops it.
  if (flags_.secondChannelActive) {
    const std::int64_t speed = ports_.control.TotalConnectSpeed();
    if (IsIsdnSpeed(speed)) flags_.isdnSpeed = speed;
    if (speed != kIsdnTwoChannels) actions_.StopSecondChannel();
  }
}

void DialupWatcher::ChooseType(const DialupPoll& poll) {
  const std::string& name = poll.presentEntry.empty() ? poll.connectedEntry : poll.presentEntry;
  if (name.empty()) return;
  std::optional<int> type;
  // An association for the entry takes precedence over the access-number table.
  if (const std::optional<int> row = associations_.IndexOf(name)) {
    type = TypeFromColumn(*row, sunday_);
  } else {
    const TarifIndexes indexes = GetTarifIndexes(ports_.entries, name);
    const int index = sunday_ ? indexes.weekend : indexes.workday;
    // Table positions are 0-based and types 1-based: position 6 selects type 7. With no match,
    // type stays empty and SelectType only refreshes the display.
    if (index != -1) type = index + 1;
  }
  actions_.SelectType(type);
}

// A stored index that is not a whole number chooses nothing.
std::optional<int> DialupWatcher::TypeFromColumn(int row, bool weekend) const {
  const auto& column =
      weekend ? associations_.WeekendTypeIndexes() : associations_.WorkdayTypeIndexes();
  // The columns hold text: "3" gives type 4, and anything ParseInteger rejects gives no type.
  const std::optional<int> index = ParseInteger(column[static_cast<std::size_t>(row)]);
  if (!index) return std::nullopt;
  return *index + 1;
}

void DialupWatcher::PressConnect() {
  if (ports_.press.PressConnect()) flags_.pendingConnectPress = false;
}

void DialupWatcher::StartOrStop(const DialupPoll& poll) {
  // With dial-up detection off, this method neither starts nor ends a count.
  if (!settings_.DetectDialUp) return;
  if (!flags_.counting && !poll.connectedEntry.empty()) {
    actions_.BeginCount();
    ports_.view.SetStatusLine(
        ports_.texts.GetLangText("IDS_CONNECT_DIALUP", "Veza uspostavljena(DialUp)"));
  } else if (flags_.counting && poll.connectedEntry.empty()) {
    actions_.EndCount();
    // Cleared so the next connection plays its connect sound.
    connectSoundPlayed_ = false;
    ports_.view.SetStatusLine(WaitingText());
  }
}

// Without a file there is nothing to play: that counts as played. A failed
// playback is tried again on the next tick.
void DialupWatcher::PlayConnectSoundOnce() {
  if (connectSoundPlayed_ || !settings_.ConnectSound) return;
  // An empty file name counts as played; otherwise only a successful Play sets the flag.
  connectSoundPlayed_ =
      settings_.ConnectSoundDat.empty() || ports_.sound.Play(settings_.ConnectSoundDat);
}

std::string DialupWatcher::WaitingText() const {
  return ports_.texts.GetLangText("IDS_STATUS_DIALUP", "Automatski čekam poziv (DialUp)");
}

}  // namespace tarimetar
