/*
 * Holds the connect dialog's state and runs its one command. Show fills the dial-up entries and
 * builds each program box from the text settings "Program1" to "Program7". The boxes' checked
 * states stay as they were. Connect dials the selected entry through the dial-up port, then starts
 * every checked program through the launcher, reporting each failure through the messages port and
 * counting it. Program lines are split shell-style, and a program's caption and working directory
 * both come from its path.
 */
#include "app/connect/connect_view_model.h"

#include "app/consumption/consumption_view_model.h"
#include "platform/linux/pppd/words.h"

namespace tarimetar {
namespace {

// A missing value, or one stored as a kind other than text, reads as empty, which Show treats as
// no program for that box.
std::string StoredText(const SettingsStore& settings, const std::string& name) {
  const auto value = settings.Read(name);
  if (!value || value->kind != StoredValue::Kind::Text) return {};
  return value->text;
}

// For example "/usr/bin/xterm" gives "xterm"; a path with no '/' comes back whole.
std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// No command when the split fails, yields no words, or yields an empty first word; "xterm -e top"
// gives program "xterm" with arguments "-e" and "top".
std::optional<ProgramCommand> SplitProgramLine(const std::string& line) {
  auto words = SplitShellCommand(line);
  if (!words || words->empty() || words->front().empty()) return std::nullopt;
  ProgramCommand command{words->front(), {words->begin() + 1, words->end()}};
  return command;
}

// A line that cannot be split still gets a caption: the last path part of the raw line.
std::string ProgramCaption(const std::string& line) {
  const auto command = SplitProgramLine(line);
  return FileNamePart(command ? command->program : line);
}

// "/usr/bin/x" gives "/usr/bin", and "/x" gives "/" rather than an empty string, so a program in
// the root still runs there.
std::string ProgramDirectory(const std::string& program) {
  const auto slash = program.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : program.substr(0, slash);
}

void ConnectViewModel::Show(std::vector<std::string> entries, bool counting) {
  entries_ = std::move(entries);
  // The selection always restarts at the first entry, or -1 when the list is empty.
  selected_ = entries_.empty() ? -1 : 0;
  for (int n = kConnectProgramCount; n >= 1; --n) {
    ProgramBox& box = programs_[static_cast<std::size_t>(n - 1)];
    box.line = StoredText(ports_.settings, "Program" + std::to_string(n));
    box.visible = !box.line.empty();
    box.caption = ProgramCaption(box.line);
  }
  connectEnabled_ = !counting;
}

void ConnectViewModel::SelectEntry(int index) {
  // An index outside the entries is ignored and leaves the selection unchanged.
  if (index >= 0 && index < static_cast<int>(entries_.size())) selected_ = index;
}

const ProgramBox& ConnectViewModel::Program(int number) const {
  // at() throws std::out_of_range for any number outside 1 to kConnectProgramCount.
  return programs_.at(static_cast<std::size_t>(number - 1));
}

void ConnectViewModel::SetChecked(int number, bool checked) {
  programs_.at(static_cast<std::size_t>(number - 1)).checked = checked;
}

int ConnectViewModel::Connect() {
  int failures = 0;
  if (selected_ >= 0) {
    const std::string& entry = entries_[static_cast<std::size_t>(selected_)];
    if (!ports_.dialup.Dial(entry)) {
      ports_.messages.Information(Text("IDS_INTERNET_CANT_DIAL", "Ne mogu birati vezu") + " " +
                                  entry);
      ++failures;
    }
  }
  for (const ProgramBox& box : programs_) {
    // A box whose line became empty is skipped even while still checked, since Show leaves checked
    // states alone.
    if (box.checked && !box.line.empty() && !StartProgram(box)) ++failures;
  }
  return failures;
}

bool ConnectViewModel::StartProgram(const ProgramBox& box) {
  const auto command = SplitProgramLine(box.line);
  // Starts as a failure with the bad-command reason, so a line that cannot be split is reported
  // like a launch that failed.
  LaunchOutcome outcome{false, Text("IDS_INTERNET_BAD_COMMAND", "neispravan naredbeni redak")};
  if (command) {
    outcome = ports_.launcher.Start(command->program, command->arguments,
                                    ProgramDirectory(command->program));
  }
  if (!outcome.started) {
    ports_.messages.Information(CannotStartMessage(ports_.texts, box.line, outcome.error));
  }
  return outcome.started;
}

std::string ConnectViewModel::Text(std::string_view key, std::string_view builtin) const {
  return ports_.texts.GetLangText(key, builtin);
}

ConnectCaptions ConnectViewModel::Captions() const {
  return {Text("IDS_INTERNET_CAPTION", "Spoji se na Internet"),
          Text("IDS_INTERNET_CHOOSE_CONN", "Odaberite vrstu veze:"),
          Text("IDS_INTERNET_START_PROG", "Pokreni ove programe:"),
          Text("IDS_INTERNET_CONNECT", "Spoji se"),
          Text("IDS_INTERNET_CANCEL", "Odbaci"),
          Text("MAIN_FONT_NAME", "Arial")};
}

}  // namespace tarimetar
