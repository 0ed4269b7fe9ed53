#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "domain/ports/dialup.h"
#include "domain/ports/messages.h"
#include "domain/ports/process_launcher.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/text_source.h"

// The connect dialog's state and its one command: the dial-up entries to
// choose from, a check box per program of the settings "Program1" ...
// "Program7", and connecting, which dials the chosen entry and starts the
// checked programs.
namespace tarimetar {

inline constexpr int kConnectProgramCount = 7;

// A program line of the settings split as the shell would split it; no
// program when the line is empty or has an unterminated quote.
struct ProgramCommand {
  std::string program;
  std::vector<std::string> arguments;
};
std::optional<ProgramCommand> SplitProgramLine(const std::string& line);
// The file-name part of the line's program (the caption of its box).
std::string ProgramCaption(const std::string& line);
// The program's own directory; empty for a bare name found through PATH.
std::string ProgramDirectory(const std::string& program);

struct ProgramBox {
  std::string line;  // the settings value, empty when none
  std::string caption;
  bool visible = false;
  bool checked = false;
};

struct ConnectPorts {
  const TextSource& texts;
  Messages& messages;
  const SettingsStore& settings;
  DialupConnections& dialup;
  ProcessLauncher& launcher;
};

struct ConnectCaptions {
  std::string window, choose, programs, connect, cancel, fontName;
};

class ConnectViewModel {
 public:
  explicit ConnectViewModel(ConnectPorts ports) : ports_(ports) {}

  // FormShow: the entries (the association list's names), the first one
  // selected, the program boxes from the settings; connecting is possible
  // only while no connection is being counted. Checked states stay as the
  // user left them.
  void Show(std::vector<std::string> entries, bool counting);

  const std::vector<std::string>& Entries() const { return entries_; }
  int SelectedEntry() const { return selected_; }  // -1 when there is none
  void SelectEntry(int index);
  const ProgramBox& Program(int number) const;  // 1 to 7
  void SetChecked(int number, bool checked);
  bool ConnectEnabled() const { return connectEnabled_; }

  // Dials the selected entry (when there is one), then starts the checked
  // programs 1 to 7 in their own directories. Each failure is told, naming
  // what failed; the rest still goes ahead. Answers how many failed.
  int Connect();

  ConnectCaptions Captions() const;

 private:
  std::string Text(std::string_view key, std::string_view builtin) const;
  bool StartProgram(const ProgramBox& box);

  ConnectPorts ports_;
  std::vector<std::string> entries_;
  int selected_ = -1;
  std::array<ProgramBox, kConnectProgramCount> programs_{};
  bool connectEnabled_ = true;
};

}  // namespace tarimetar
