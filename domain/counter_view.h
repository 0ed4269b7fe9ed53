#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "domain/ports/gauges.h"

// What the counter's main window and tray show, as plain values: the status
// line, the display lines, captions, the tray and the state of every command.
// The domain writes it through CounterView; a window renders it.
namespace tarimetar {

// The commands whose state the counter sets.
enum class Command : std::uint8_t {
  Start,                   // manual Start / Stop
  Disconnect,              // hang up now
  DisconnectAtImpulseEnd,  // hang up at the end of the impulse (checkable)
  Connect,                 // the connect dialog
  ConnectionType,          // next connection type; its caption names the type
  Options,                 // the options menu
};
inline constexpr std::size_t kCommandCount = 6;

// The display lines, top to bottom.
enum class DisplayLine : std::uint8_t {
  Cost,        // impulses and cost
  Connection,  // connection type and impulse progress
  Rates,       // download and upload rates
  Totals,      // download and upload totals
  Address,     // IP address and connect speed
};
inline constexpr std::size_t kDisplayLineCount = 5;

struct CommandState {
  bool enabled = true;
  bool checked = false;
  // Empty: the command keeps the caption of the selected language.
  std::string caption;
  bool operator==(const CommandState&) const = default;
};

// The transfer gauges: one common maximum and the rates, in bytes per second.
struct GaugeState {
  std::uint32_t maximum = 0;
  std::uint32_t download = 0;
  std::uint32_t upload = 0;
  bool operator==(const GaugeState&) const = default;
};

struct CounterViewState {
  std::string statusLine;
  std::array<std::array<std::string, 2>, kDisplayLineCount> lines{};
  std::string caption;
  std::string applicationTitle;
  std::string trayIcon;  // "GLAVNA" or "TIMER00" ... "TIMER55"
  std::string trayTip;
  GaugeState gauges;
  std::array<CommandState, kCommandCount> commands{};

  const std::string& Panel(DisplayLine line, int panel) const {
    return lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(panel)];
  }
  const CommandState& Of(Command command) const {
    return commands[static_cast<std::size_t>(command)];
  }
};

// A window showing the state; told again after every change.
class CounterViewObserver {
 public:
  virtual ~CounterViewObserver() = default;
  virtual void Render(const CounterViewState& state) = 0;
  // Requests that are not state: raise the window above the others, or
  // open it from the tray.
  virtual void BringToFront() = 0;
  virtual void ShowMainWindow() = 0;
  // A passing message from the tray (a balloon); windows without a tray
  // ignore it.
  virtual void ShowTrayMessage(const std::string& /*title*/, const std::string& /*text*/) {}
};

// The one writer of the view state; publishes every change to its observer.
class CounterView final : public TransferGauges {
 public:
  // Holds publishing back while it lives; what changed meanwhile is
  // published once when the outermost batch ends. Never hold one across a
  // call that runs the event loop: the window would not follow meanwhile.
  class Batch {
   public:
    explicit Batch(CounterView& view) : view_(view) { ++view_.batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    CounterView& view_;
  };

  CounterView();

  // Renders the current state at once; null detaches.
  void SetObserver(CounterViewObserver* observer);
  const CounterViewState& State() const { return state_; }

  void SetStatusLine(const std::string& text);
  // A notice that must stay in view (connections that cannot be logged): it
  // takes the status line's place until it is cleared with an empty text,
  // and the status line set meanwhile comes back then.
  void SetStatusNotice(const std::string& text);
  void SetPanelText(DisplayLine line, int panel, const std::string& text);
  void SetWindowCaption(const std::string& text);
  void SetApplicationTitle(const std::string& text);
  void SetTray(const std::string& iconName, const std::string& tip);
  void SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) override;
  void SetEnabled(Command command, bool enabled);
  void SetChecked(Command command, bool checked);
  void SetCaption(Command command, const std::string& caption);
  void BringToFront();
  void ShowMainWindow();
  void ShowTrayMessage(const std::string& title, const std::string& text);

 private:
  CommandState& Of(Command command) { return state_.commands[static_cast<std::size_t>(command)]; }
  // Sets shown to value and publishes, unless it already is.
  template <typename T>
  void Update(T& shown, const T& value);
  void Publish();

  CounterViewState state_;
  CounterViewObserver* observer_ = nullptr;
  std::string statusLine_;    // as last set, shown while no notice is
  std::string statusNotice_;
  int batchDepth_ = 0;
  bool publishHeld_ = false;  // a change waits for the end of the batch
};

}  // namespace tarimetar
