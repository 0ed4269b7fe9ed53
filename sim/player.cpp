/*
 * Plays a scenario's steps into the fake root the way a dial-up system would show them: pppd and
 * chat processes, the modem lock, ppp interfaces with flags, counters and pid files, and the chat
 * report. Play passes each step to Run, which checks the peer's state and then either skips the
 * step with a warning or changes the files and prints an event line. Time passes only in Slice,
 * which sleeps, grows the byte counters, writes them now and then, ends calls whose linger has run
 * out and serves hang-up requests. Each PeerState holds an optional Link for its running pppd; a
 * demand peer keeps its Link between calls and switches only locked. The first failed write sets
 * failed_, which stops waiting and playing.
 */
#include "sim/player.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tarimetar::sim {
namespace {

// Each Slice sleeps this long, which sets the time step for counters, lingers and hang-up polling.
constexpr auto kSlice = std::chrono::milliseconds(50);
// Limits the periodic counter writes in Slice to one round per 200 ms.
constexpr auto kCounterWriteInterval = std::chrono::milliseconds(200);

std::string EpochSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  char text[32];
  // 12345 ms gives "12.345".
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  return text;
}

// pppd's UUCP lock: the pid right-aligned in ten columns, then a newline.
std::string LockText(int pid) {
  char text[16];
  // Pid 20040 gives five spaces, "20040" and a newline.
  std::snprintf(text, sizeof text, "%10d\n", pid);
  return text;
}

// Counters build up fractional bytes as doubles, and the files get only whole bytes.
std::uint64_t Whole(double value) { return static_cast<std::uint64_t>(std::floor(value)); }

}  // namespace

Player::Player(const FakeRoot& root, const Scenario& scenario, PlayerOptions options, std::ostream& events,
               std::ostream& warnings, const volatile std::sig_atomic_t& stop)
    : root_(root),
      steps_(scenario.steps),
      options_(options),
      events_(events),
      warnings_(warnings),
      stop_(stop),
      // Fake pids of their own range per player, far from the low pids a
      // test system writes by hand.
      nextPid_(20000 + static_cast<int>(::getpid() % 1000) * 40) {
  // Each PeerState points into scenario.peers, so the scenario must outlive the player.
  for (const PeerDefinition& definition : scenario.peers) peers_.push_back({&definition, std::nullopt});
  // Both timestamps start now, so the first slice measures time from construction.
  lastSlice_ = lastCounterWrite_ = Clock::now();
}

Player::~Player() { Finish(); }

// Ends every running link with reason "exit", removing its processes, lock and interface files.
void Player::Finish() {
  for (PeerState& peer : peers_) {
    if (peer.link) End(peer, "exit");
  }
}

bool Player::Play() {
  // The steps run once, and run again as long as --loop is set and nothing stopped or failed.
  do {
    for (const Step& step : steps_) {
      if (stop_ != 0 || failed_) break;
      Run(step);
      // Hang-up requests are also served between steps, not only while waiting.
      ServeHangupRequests();
    }
    // With no steps, --loop would spin forever, so play ends at once instead.
    if (steps_.empty()) break;
  } while (options_.loop && stop_ == 0 && !failed_);
  // After a signal this also ends links that were cut off midway, for example a pppd still dialing
  // ends with reason=exit.
  Finish();
  return !failed_;
}

void Player::Run(const Step& step) {
  if (step.action == Action::Wait) return Wait(step.seconds);
  // A name that does not match gives the first peer.
  PeerState& peer = *Find(step.peer);
  Link* link = peer.link ? &*peer.link : nullptr;
  const bool demand = peer.definition->demand;
  // A running chat process means the modem is still dialing.
  const bool dialing = link != nullptr && link->chat != 0;
  switch (step.action) {
    case Action::Dial:
      // A demand peer can dial only after start and while it holds no lock. A plain peer can dial
      // only with no pppd, so dialing a demand peer before start is skipped as "not idle".
      if (demand ? (link == nullptr || link->locked) : link != nullptr) return Skip(step, "not idle");
      return Dial(peer);
    case Action::Auth:
      if (!dialing) return Skip(step, "not dialing");
      return Auth(peer);
    case Action::Up:
      // A plain peer needs the interface that auth makes. A demand peer, whose interface exists
      // from start, needs a counted call instead.
      if (link == nullptr || (!demand && link->interface.empty()) || (demand && !CallCounted(*link))) {
        return Skip(step, "no call");
      }
      return Up(peer, step);
    case Action::Busy:
      if (!dialing) return Skip(step, "not dialing");
      return Busy(peer);
    case Action::Hangup:
      // A demand pppd without a lock is only waiting, so there is no call to end.
      if (link == nullptr || (demand && !link->locked)) return Skip(step, "no call");
      HangUp(peer, "hangup");
      // HangUp only starts the linger. Settle then blocks until the call is over, so the next step
      // sees the peer after it.
      return Settle(peer);
    case Action::Drop:
      if (link == nullptr || (demand && !link->locked)) return Skip(step, "no call");
      // drop ends the call at once with no linger: a demand pppd goes back to waiting, and a plain
      // pppd ends.
      if (demand) return ReleaseCall(peer);
      return End(peer, "drop");
    case Action::Join:
      // A second channel needs a counted call and no channel already joined.
      if (link == nullptr || !CallCounted(*link) || link->joined != 0) return Skip(step, "no call to join");
      return Join(peer);
    case Action::Leave:
      if (link == nullptr || link->joined == 0) return Skip(step, "no second channel");
      return Leave(peer);
    case Action::Start:
      if (link != nullptr) return Skip(step, "already running");
      return StartDemand(peer);
    case Action::Stop:
      if (link == nullptr) return Skip(step, "not running");
      return End(peer, "stop");
    case Action::Wait:
      break;
  }
}

// A plain peer gets a new Link and pppd here, with parent 1. A demand peer reuses the Link and
// pppd that start made.
void Player::Dial(PeerState& peer) {
  if (!peer.definition->demand) {
    peer.link = Link{};
    peer.link->pppd = NewPid();
    Check(root_.Process(peer.link->pppd, 1, {"/usr/sbin/pppd", "call", peer.definition->name}));
  }
  Link& link = *peer.link;
  // Clearing the report keeps the answer of the previous call, CONNECT or BUSY, from being read
  // for this one.
  Check(root_.Write(FakeRoot::ReportFile(peer.definition->name), ""));
  // The lock names pppd, not chat, as the process that holds the modem.
  Check(root_.Write(LockFile(peer), LockText(link.pppd)));
  link.locked = true;
  StartChat(peer);
  Event("dial", peer, "pid=" + std::to_string(link.pppd));
}

void Player::Auth(PeerState& peer) {
  Link& link = *peer.link;
  EndChat(link);
  // With speed 57600 the report reads "CONNECT 57600".
  const std::string answer = "CONNECT " + std::to_string(peer.definition->speed) + "\n";
  Check(root_.Write(FakeRoot::ReportFile(peer.definition->name), answer));
  // A plain peer's interface appears now and is down until Up. A demand peer already has one.
  if (!peer.definition->demand) MakeInterface(peer, FreeInterface(), false);
  Event("auth", peer, "interface=" + link.interface);
}

void Player::Up(PeerState& peer, const Step& step) {
  Link& link = *peer.link;
  // The flags are written only once, so a later Up step only changes the rates.
  if (!link.up) {
    Check(root_.InterfaceFlags(link.interface, true));
    link.up = true;
  }
  link.rxRate = step.rxRate;
  link.txRate = step.txRate;
  Event("up", peer, "rx_rate=" + std::to_string(link.rxRate) + " tx_rate=" + std::to_string(link.txRate));
}

void Player::Busy(PeerState& peer) {
  Check(root_.Write(FakeRoot::ReportFile(peer.definition->name), "BUSY\n"));
  // A busy line ends only the call of a demand peer, and ReleaseCall reports the reason "busy".
  if (peer.definition->demand) {
    peer.link->endReason = "busy";
    ReleaseCall(peer);
    return;
  }
  End(peer, "busy");
}

void Player::Join(PeerState& peer) {
  Link& link = *peer.link;
  // The second channel is another pppd for the same peer, and joined holds its pid until Leave or
  // End.
  link.joined = NewPid();
  Check(root_.Process(link.joined, 1, {"/usr/sbin/pppd", "call", peer.definition->name}));
  Event("join", peer, "pid=" + std::to_string(link.joined));
}

void Player::Leave(PeerState& peer) {
  Link& link = *peer.link;
  root_.EndProcess(link.joined);
  // The event comes before joined is cleared, so it still shows the pid.
  Event("leave", peer, "pid=" + std::to_string(link.joined));
  link.joined = 0;
}

// A demand pppd makes its interface, up, at once and waits for traffic.
void Player::StartDemand(PeerState& peer) {
  peer.link = Link{};
  peer.link->pppd = NewPid();
  Check(root_.Process(peer.link->pppd, 1, {"/usr/sbin/pppd", "call", peer.definition->name}));
  MakeInterface(peer, FreeInterface(), true);
  // The interface is already up, so a later Up step does not write the flags again.
  peer.link->up = true;
  Event("waiting", peer, "pid=" + std::to_string(peer.link->pppd) + " interface=" + peer.link->interface);
}

// The call ends after the linger: counters stop now, the files go then.
void Player::HangUp(PeerState& peer, const std::string& reason) {
  Link& link = *peer.link;
  // A second hang-up during the linger is ignored and keeps the first reason.
  if (link.endsAt) return;
  // The final counts are written before the rates go to zero, so readers see the call's last
  // totals.
  WriteCounters(link);
  link.rxRate = link.txRate = 0;
  link.endsAt = Clock::now() + options_.linger;
  link.endReason = reason;
}

// A demand pppd's call ends: the modem's lock goes, pppd and its interface
// stay and wait for traffic again.
void Player::ReleaseCall(PeerState& peer) {
  Link& link = *peer.link;
  EndChat(link);
  if (link.joined != 0) Leave(peer);
  root_.Remove(LockFile(peer));
  link.locked = false;
  link.rxRate = link.txRate = 0;
  // Clearing endsAt keeps Slice from ending this call a second time.
  link.endsAt.reset();
  WriteCounters(link);
  // With no reason set, as after a drop step, the reason reads "drop". After busy it reads "busy".
  Event("ended", peer, "reason=" + (link.endReason.empty() ? std::string("drop") : link.endReason) +
                           " rx=" + std::to_string(Whole(link.rx)) + " tx=" + std::to_string(Whole(link.tx)));
  // The reason is cleared so it does not carry over to the next call.
  link.endReason.clear();
  Event("waiting", peer, "pid=" + std::to_string(link.pppd) + " interface=" + link.interface);
}

// pppd ends with everything it made.
void Player::End(PeerState& peer, const std::string& reason) {
  Link& link = *peer.link;
  // The last counts are written before RemoveInterface deletes the counter files.
  if (!link.interface.empty()) WriteCounters(link);
  EndChat(link);
  if (link.joined != 0) root_.EndProcess(link.joined);
  RemoveInterface(link, peer.definition->name);
  if (link.locked) root_.Remove(LockFile(peer));
  root_.EndProcess(link.pppd);
  Event("ended", peer, "reason=" + reason + " rx=" + std::to_string(Whole(link.rx)) +
                           " tx=" + std::to_string(Whole(link.tx)));
  // With no Link the peer is idle again, and only dial or start is accepted for it.
  peer.link.reset();
}

// Counts scenario seconds. While any call is counted, time runs at the real rate and Slice scales
// the byte counters instead. Otherwise each slice counts scale times over: with scale 60, an idle
// wait of 120 takes about 2 real seconds.
void Player::Wait(double seconds) {
  double left = seconds;
  while (left > 0 && stop_ == 0 && !failed_) {
    const bool counted = AnyCallCounted();
    const auto before = lastSlice_;
    Slice();
    const double passed = std::chrono::duration<double>(lastSlice_ - before).count();
    left -= counted ? passed : passed * options_.scale;
  }
}

// Returns when the link is gone, when a demand call's endsAt has been cleared, or on stop or
// failure.
void Player::Settle(PeerState& peer) {
  while (peer.link && peer.link->endsAt && stop_ == 0 && !failed_) Slice();
}

void Player::Slice() {
  std::this_thread::sleep_for(kSlice);
  const auto now = Clock::now();
  // This measures real time since the last slice, including time the steps spent between slices.
  const double passed = std::chrono::duration<double>(now - lastSlice_).count();
  lastSlice_ = now;
  const bool write = now - lastCounterWrite_ >= kCounterWriteInterval;
  for (PeerState& peer : peers_) {
    if (!peer.link) continue;
    Link& link = *peer.link;
    // With rxRate 1000, scale 2 and a 0.05 s slice, rx grows by 100.
    link.rx += static_cast<double>(link.rxRate) * options_.scale * passed;
    link.tx += static_cast<double>(link.txRate) * options_.scale * passed;
    // Only links with traffic are written again. Idle counters keep the value written last.
    if (write && (link.rxRate != 0 || link.txRate != 0)) WriteCounters(link);
    if (link.endsAt && now >= *link.endsAt) {
      // When the linger runs out, a demand pppd goes back to waiting, unless a hang-up request
      // ended it, which ends the pppd as poff would.
      if (peer.definition->demand && link.endReason != "request") {
        ReleaseCall(peer);
      } else {
        End(peer, link.endReason);
      }
    }
  }
  // The write timestamp moves only after a write round, so the next round comes 200 ms later.
  if (write) lastCounterWrite_ = now;
  ServeHangupRequests();
}

// A call counts once it holds the lock, chat has ended and an interface exists, which is from auth
// on for a plain peer.
bool Player::CallCounted(const Link& link) {
  return link.locked && link.chat == 0 && (!link.interface.empty());
}

bool Player::AnyCallCounted() const {
  return std::any_of(peers_.begin(), peers_.end(),
                     [](const PeerState& peer) { return peer.link && CallCounted(*peer.link); });
}

// The hang-up command leaves a request file; the peer's pppd then ends as
// after poff (a demand pppd too), with the usual linger.
void Player::ServeHangupRequests() {
  for (PeerState& peer : peers_) {
    const std::string request = FakeRoot::HangupRequest(peer.definition->name);
    if (!root_.Exists(request)) continue;
    // The request is removed even for a peer with no pppd, so a stale request is never served
    // later.
    root_.Remove(request);
    if (!peer.link) continue;
    Event("hangup-request", peer);
    // During a linger only the reason changes to "request", so a demand pppd ends fully when the
    // linger runs out.
    if (peer.link->endsAt) {
      peer.link->endReason = "request";
      continue;
    }
    HangUp(peer, "request");
  }
}

void Player::WriteCounters(Link& link) {
  if (link.interface.empty()) return;
  Check(root_.InterfaceCounters(link.interface, Whole(link.rx), Whole(link.tx)));
}

// Picks the lowest unit that no link uses and that does not exist under /sys/class/net: with ppp0
// taken this gives ppp1. The loop ends only when it finds such a name.
std::string Player::FreeInterface() const {
  for (int unit = 0;; ++unit) {
    const std::string name = "ppp" + std::to_string(unit);
    const bool taken = std::any_of(peers_.begin(), peers_.end(), [&](const PeerState& peer) {
      return peer.link && peer.link->interface == name;
    });
    if (!taken && !root_.Exists("/sys/class/net/" + name)) return name;
  }
}

void Player::MakeInterface(PeerState& peer, const std::string& name, bool up) {
  Link& link = *peer.link;
  link.interface = name;
  // A new interface starts its counters from zero, even for a demand peer's later calls.
  link.rx = link.tx = 0;
  const std::string pid = std::to_string(link.pppd);
  // The unit is the number after "ppp", so ppp3 gives 3 and the address 10.64.64.4.
  const int unit = std::atoi(name.c_str() + 3);
  Check(root_.InterfaceCounters(name, 0, 0));
  Check(root_.InterfaceFlags(name, up));
  Check(root_.Write("/run/" + name + ".ip", "10.64.64." + std::to_string(unit % 250 + 1) + "\n"));
  // The peer's pid file holds the pppd pid and then the interface name, one per line.
  Check(root_.Write("/run/ppp-" + peer.definition->name + ".pid", pid + "\n" + name + "\n"));
  Check(root_.Write("/run/" + name + ".pid", pid + "\n"));
}

void Player::RemoveInterface(const Link& link, const std::string& peer) {
  if (link.interface.empty()) return;
  root_.Remove("/sys/class/net/" + link.interface);
  root_.Remove("/run/" + link.interface + ".pid");
  root_.Remove("/run/" + link.interface + ".ip");
  // Removes the same four kinds of entry that MakeInterface creates.
  root_.Remove("/run/ppp-" + peer + ".pid");
}

void Player::StartChat(PeerState& peer) {
  Link& link = *peer.link;
  link.chat = NewPid();
  // chat runs as a child of pppd, with the arguments from the peer file's connect line.
  Check(root_.Process(link.chat, link.pppd,
                      {"/usr/sbin/chat", "-v", "-r", FakeRoot::ReportFile(peer.definition->name), "-f",
                       "/etc/chatscripts/" + peer.definition->name, "-T", peer.definition->number}));
}

void Player::EndChat(Link& link) {
  // A chat pid of 0 means no chat is running.
  if (link.chat == 0) return;
  root_.EndProcess(link.chat);
  link.chat = 0;
}

void Player::Event(const char* what, const PeerState& peer, const std::string& extra) {
  events_ << EpochSeconds() << ' ' << what << ' ' << peer.definition->name;
  if (!extra.empty()) events_ << ' ' << extra;
  // endl flushes, so a reader of the output sees each event as it happens.
  events_ << std::endl;
}

void Player::Skip(const Step& step, const char* why) {
  // The warning gives the scenario line of the step that was skipped.
  warnings_ << "tarimetar-sim: line " << step.line << ": " << ActionName(step.action) << ' ' << step.peer
            << " skipped: " << why << std::endl;
}

void Player::Check(bool written) {
  // Only the first failure prints a warning. failed_ then stops Wait, Settle and Play.
  if (written || failed_) return;
  warnings_ << "tarimetar-sim: cannot write the fake system under " << root_.Root() << std::endl;
  failed_ = true;
}

Player::PeerState* Player::Find(const std::string& name) {
  for (PeerState& peer : peers_) {
    if (peer.definition->name == name) return &peer;
  }
  return &peers_.front();  // the parser admits only defined peers
}

}  // namespace tarimetar::sim
