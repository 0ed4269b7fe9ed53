#pragma once

#include <optional>
#include <string>

#include "domain/counting.h"
#include "domain/ports/dialup.h"
#include "domain/dialup/association_list.h"
#include "domain/dialup/detection_actions.h"

// The dial-up watcher, ticking once a second. It starts and
// ends the count as a dial-up connection comes and goes, chooses the
// connection type from the entry in use, recognises ISDN links by their
// speed and presses the dialer's "Connect" button for a pending dial.
namespace tarimetar {

struct DialupWatcherPorts {
  DialupConnections& connections;
  DialupEntries& entries;
  DialupControl& control;
  ConnectPress& press;
  Clock& clock;
  CounterView& view;
  SoundPlayer& sound;
  const TextSource& texts;
};

// The first active connection's entry name (present), and the same name
// once that connection is past dialing (connected); empty when none.
struct DialupPoll {
  std::string connectedEntry;
  std::string presentEntry;
};

class DialupWatcher {
 public:
  static constexpr int kIsdnSpeedPolls = 15;

  DialupWatcher(const CounterSettings& settings, CounterFlags& flags,
                const AssociationList& associations, DetectionActions& actions,
                DialupWatcherPorts ports);

  // The dial-up tick, once a second while detection runs.
  void OnTick();
  // Reads the first connection; plays the connect sound once it connects.
  DialupPoll PollDialUp();

  bool Sunday() const { return sunday_; }
  bool ConnectSoundPlayed() const { return connectSoundPlayed_; }

 private:
  void TestIsdn();
  void ChooseType(const DialupPoll& poll);
  std::optional<int> TypeFromColumn(int row, bool weekend) const;
  void PressConnect();
  void StartOrStop(const DialupPoll& poll);
  void PlayConnectSoundOnce();
  std::string WaitingText() const;

  const CounterSettings& settings_;
  CounterFlags& flags_;
  const AssociationList& associations_;
  DetectionActions& actions_;
  DialupWatcherPorts ports_;
  bool sunday_ = false;
  bool connectSoundPlayed_ = false;
};

}  // namespace tarimetar
