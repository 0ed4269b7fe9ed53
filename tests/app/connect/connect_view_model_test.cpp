/*
 * Tests the command-line helpers SplitProgramLine, ProgramCaption and ProgramDirectory, and
 * ConnectViewModel over fakes. The fixture builds the view model from a text source, a message
 * sink, a settings store, a scripted dialer and a process launcher. Programs are configured as
 * ProgramN settings before Show. After Show, entry selection and checked boxes are set, and
 * Connect dials and launches. In these cases the number Connect returns equals the number of
 * information messages shown.
 */
#include "app/connect/connect_view_model.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"

namespace tarimetar {
namespace {

// Dialing that can be told to fail.
class ScriptedDialup final : public DialupConnections {
 public:
  // Only Dial matters to these tests; the other overrides answer with nothing found or false.
  std::optional<std::vector<DialupConnection>> Enumerate() override { return {}; }
  std::optional<int> State(DialupHandle) override { return std::nullopt; }
  std::optional<std::vector<DialupLink>> Links(DialupHandle) override { return std::nullopt; }
  bool HangUp(DialupHandle) override { return false; }
  std::string IpAddress(DialupHandle) override { return {}; }
  // The entry is recorded even when the dial fails, so a test can see that the dial was attempted.
  bool Dial(const std::string& entryName) override {
    dials.push_back(entryName);
    return !failDial;
  }

  bool failDial = false;
  std::vector<std::string> dials;
};

// Double and single quotes group words and are dropped, and a backslash escapes a space; blank
// lines and an unclosed quote yield no command at all.
TEST(ProgramLine, SplitsAsTheShellWould) {
  const struct {
    const char* line;
    std::string program;
    std::vector<std::string> arguments;
  } cases[] = {
      {"/usr/bin/firefox", "/usr/bin/firefox", {}},
      {"/usr/bin/xterm -e mutt", "/usr/bin/xterm", {"-e", "mutt"}},
      {"\"/opt/My Mail/mail\" --inbox 'a b'", "/opt/My Mail/mail", {"--inbox", "a b"}},
      {"/opt/My\\ Mail/mail", "/opt/My Mail/mail", {}},
      {"thunderbird -compose \"to=a@b.hr\"", "thunderbird", {"-compose", "to=a@b.hr"}},
  };
  for (const auto& c : cases) {
    const auto command = SplitProgramLine(c.line);
    ASSERT_TRUE(command) << c.line;
    EXPECT_EQ(command->program, c.program) << c.line;
    EXPECT_EQ(command->arguments, c.arguments) << c.line;
  }
  for (const char* bad : {"", "   ", "\"/opt/unterminated"}) EXPECT_FALSE(SplitProgramLine(bad)) << bad;
}

// The caption is the program's last path part without arguments; the directory is everything
// before the last slash, "/" for a program at the root, and empty for a bare name.
TEST(ProgramLine, CaptionAndDirectoryComeFromTheProgram) {
  EXPECT_EQ(ProgramCaption("\"/opt/My Mail/mail\" --inbox"), "mail");
  EXPECT_EQ(ProgramCaption("firefox http://x.hr/a"), "firefox");
  EXPECT_EQ(ProgramDirectory("/opt/My Mail/mail"), "/opt/My Mail");
  EXPECT_EQ(ProgramDirectory("/mail"), "/");
  EXPECT_EQ(ProgramDirectory("firefox"), "");
}

class ConnectViewModelTest : public ::testing::Test {
 protected:
  // vm is declared last, so every fake passed to it is constructed before it.
  ConnectViewModelTest() : vm({texts, messages, settings, dialup, launcher}) {}

  // Every test calls this before Show, which is when the view model picks the programs up.
  void SetProgram(int n, const std::string& line) {
    settings.Write("Program" + std::to_string(n), StoredValue::Text(line));
  }

  MapTextSource texts;
  FakeMessages messages;
  MemorySettingsStore settings;
  ScriptedDialup dialup;
  FakeProcessLauncher launcher;
  ConnectViewModel vm;
};

TEST_F(ConnectViewModelTest, ShowsABoxForEachProgramThatIsSet) {
  SetProgram(2, "/usr/bin/firefox");
  SetProgram(5, "/opt/mail/bin/mutt -y");
  // The second argument says whether counting is running; with false, Connect is enabled and the
  // first entry is selected.
  vm.Show({"iskon", "htnet"}, false);
  for (int n = 1; n <= kConnectProgramCount; ++n) {
    EXPECT_EQ(vm.Program(n).visible, n == 2 || n == 5) << n;
  }
  EXPECT_EQ(vm.Program(2).caption, "firefox");
  EXPECT_EQ(vm.Program(5).caption, "mutt");
  EXPECT_EQ(vm.SelectedEntry(), 0);
  EXPECT_TRUE(vm.ConnectEnabled());
}

TEST_F(ConnectViewModelTest, ConnectingIsOffWhileCounting) {
  vm.Show({"iskon"}, true);
  EXPECT_FALSE(vm.ConnectEnabled());
  vm.Show({"iskon"}, false);
  EXPECT_TRUE(vm.ConnectEnabled());
}

TEST_F(ConnectViewModelTest, DialsTheChosenEntryThenStartsCheckedProgramsInTheirDirectories) {
  SetProgram(2, "/usr/bin/firefox http://www.hr");
  SetProgram(5, "\"/opt/My Mail/mail\" -check");
  // Program 6 is set but never checked, and box 3 is checked with no program, so only 2 and 5
  // launch, in number order even though 5 was checked first.
  SetProgram(6, "/usr/bin/ignored");
  vm.Show({"iskon", "htnet"}, false);
  vm.SelectEntry(1);
  vm.SetChecked(5, true);
  vm.SetChecked(2, true);
  vm.SetChecked(3, true);  // no program set: nothing to start
  EXPECT_EQ(vm.Connect(), 0);
  EXPECT_EQ(dialup.dials, std::vector<std::string>{"htnet"});
  ASSERT_EQ(launcher.launched.size(), 2U);
  EXPECT_EQ(launcher.launched[0].program, "/usr/bin/firefox");
  EXPECT_EQ(launcher.launched[0].arguments, std::vector<std::string>{"http://www.hr"});
  EXPECT_EQ(launcher.launched[0].workingDirectory, "/usr/bin");
  EXPECT_EQ(launcher.launched[1].program, "/opt/My Mail/mail");
  EXPECT_EQ(launcher.launched[1].workingDirectory, "/opt/My Mail");
  EXPECT_TRUE(messages.informations.empty());
}

TEST_F(ConnectViewModelTest, CheckedStatesStayBetweenShowings) {
  SetProgram(4, "/usr/bin/xchat");
  vm.Show({"iskon"}, false);
  vm.SetChecked(4, true);
  vm.Show({"iskon"}, false);
  EXPECT_TRUE(vm.Program(4).checked);
}

TEST_F(ConnectViewModelTest, AProgramThatFailsIsNamedAndTheOthersStillStart) {
  SetProgram(1, "/usr/bin/missing --x");
  // An unclosed quote fails before anything is launched, and /usr/bin/missing fails in the
  // launcher; each failure gets its own message quoting the stored line, and Connect returns 2.
  SetProgram(3, "\"/opt/unterminated");
  SetProgram(7, "/usr/bin/firefox");
  launcher.failures["/usr/bin/missing"] = "No such file or directory";
  vm.Show({"iskon"}, false);
  for (int n : {1, 3, 7}) vm.SetChecked(n, true);
  EXPECT_EQ(vm.Connect(), 2);
  ASSERT_EQ(launcher.launched.size(), 2U);
  EXPECT_EQ(launcher.launched[1].program, "/usr/bin/firefox");
  EXPECT_EQ(messages.informations,
            (std::vector<std::string>{
                "Ne mogu pokrenuti program /usr/bin/missing --x:\nNo such file or directory",
                "Ne mogu pokrenuti program \"/opt/unterminated:\nneispravan naredbeni redak"}));
}

TEST_F(ConnectViewModelTest, ADialThatCannotStartIsToldAndProgramsStillStart) {
  SetProgram(1, "/usr/bin/firefox");
  vm.Show({"iskon"}, false);
  vm.SetChecked(1, true);
  dialup.failDial = true;
  // A failed dial is reported and counts as one failure, but the checked program still starts.
  EXPECT_EQ(vm.Connect(), 1);
  EXPECT_EQ(messages.informations, std::vector<std::string>{"Ne mogu birati vezu iskon"});
  EXPECT_EQ(launcher.launched.size(), 1U);
}

TEST_F(ConnectViewModelTest, WithoutEntriesOnlyTheProgramsStart) {
  SetProgram(1, "/usr/bin/firefox");
  // With no entries nothing is selected (-1), and Connect skips dialing.
  vm.Show({}, false);
  EXPECT_EQ(vm.SelectedEntry(), -1);
  vm.SetChecked(1, true);
  EXPECT_EQ(vm.Connect(), 0);
  EXPECT_TRUE(dialup.dials.empty());
  EXPECT_EQ(launcher.launched.size(), 1U);
}

TEST_F(ConnectViewModelTest, CaptionsComeFromTheLanguage) {
  // Only the connect caption is overridden; the others keep their default texts.
  texts.Set("IDS_INTERNET_CONNECT", "Connect");
  const auto captions = vm.Captions();
  EXPECT_EQ(captions.connect, "Connect");
  EXPECT_EQ(captions.window, "Spoji se na Internet");
  EXPECT_EQ(captions.choose, "Odaberite vrstu veze:");
  EXPECT_EQ(captions.programs, "Pokreni ove programe:");
  EXPECT_EQ(captions.cancel, "Odbaci");
}

}  // namespace
}  // namespace tarimetar
