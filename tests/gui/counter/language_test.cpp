// The main window in the selected language: the real language library
// bound from the program directory (the test's own, where liblang.so and
// Lng/ are built), and a scripted language for the finer rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cstdlib>
#include <map>
#include <memory>

#include "domain/settings.h"
#include "gui/counter/about_dialog.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/display_lines.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/language_library.h"
#include "qt_test_app.h"

namespace tarimetar {
namespace {

// Returns the test binary's own directory with a trailing slash, so "Lng/..." and "Help/..." can
// be appended directly; the results are compared as text with the paths the library lists and
// stores, so the slash matters.
std::string ProgramDirectory() {
  return QCoreApplication::applicationDirPath().toStdString() + "/";
}

// Looks for a submenu with this object name first and returns its title; otherwise it returns the
// text of the action with that name. A name that matches neither gives a null action, which is
// then dereferenced, so callers must pass existing names.
QString MenuCaption(QWidget& window, const char* name) {
  if (auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name))) return menu->title();
  return window.findChild<QAction*>(QString::fromLatin1(name))->text();
}

class LanguageTest : public ::testing::Test {
 protected:
  // Saves and then unsets all three locale variables, so that only the LANG set in Start decides
  // which language the library picks.
  void SetUp() override {
    test::TestApplication();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
  }
  // The program is destroyed before the language library, because the program was handed a pointer
  // to it and a reference to it. Only the variables that had a value before the test are written
  // back.
  void TearDown() override {
    program_.reset();
    language_.reset();
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
    }
  }

  // A fresh start of the counter with the system's locale.
  TfrmTarimetar& Start(const char* lang) {
    // The old program is dropped before language_ is replaced, since it still refers to the old
    // library.
    program_.reset();
    ::setenv("LANG", lang, 1);
    // settings_ is kept between calls, so a language stored by one start is seen by the next
    // start, whatever LANG says.
    language_ = std::make_unique<LanguageLibrary>(settings_, messages_, ProgramDirectory());
    // The same library serves as the text source of the core services and as services.language,
    // the object through which the program lists and sets languages.
    CounterServices services{{clock_, settings_, logger_, statistics_, dialup_, sound_, *language_},
                             shell_};
    services.language = language_.get();
    program_ = std::make_unique<CounterProgram>(services);
    return program_->window();
  }

  // Linear search of the library's listed files for the full path under Lng/; if the file is not
  // there, it records a non-fatal failure and returns -1.
  int LanguageIndex(const std::string& file) {
    for (int i = 0; i < language_->LangGetCount(); ++i) {
      if (language_->LangGetFile(i) == ProgramDirectory() + "Lng/" + file) return i;
    }
    ADD_FAILURE() << file << " is not listed";
    return -1;
  }

  FakeClock clock_;
  MemorySettingsStore settings_;
  FakeMessages messages_;
  RecordingConnectionLogger logger_;
  FakeStatisticsLibrary statistics_;
  FakeDialupControl dialup_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  std::unique_ptr<LanguageLibrary> language_;
  std::unique_ptr<CounterProgram> program_;

 private:
  // Maps each locale variable to its value before the test, or to nullopt if it was unset.
  std::map<std::string, std::optional<std::string>> saved_;
};

// For each locale, a first start must store the matching .lng file and show that language in the
// menus, status line, display line, About box and help link.
TEST_F(LanguageTest, FirstStartFollowsTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* file;
    const char* options;
    const char* open;
    const char* status;
    const char* impulses;
    const char* help;
    const char* aboutCaption;
    const char* aboutVersion;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "english.lng", "&Options", "Open main window", "Press Start to begin",
       "Impulses: 0", "Help/tarimetar_en.html", "About", "Version 3.6"},
      {"hr_HR.UTF-8", "croatian.lng", "&Opcije", "Otvori glavni prozor",
       "Pritisnite Start za početak", "Impulsi: 0", "Help/tarimetar.html", "O programu",
       "Verzija 3.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // A fresh store removes the LanguageFile stored by the previous case, so this case is again a
    // first start.
    settings_ = MemorySettingsStore();  // a first start
    TfrmTarimetar& window = Start(c.lang);
    ASSERT_TRUE(language_->IsBound());
    EXPECT_EQ(ReadTextSetting(settings_, "LanguageFile", ""), ProgramDirectory() + "Lng/" + c.file);
    EXPECT_EQ(MenuCaption(window, "menOpcije"), c.options);
    EXPECT_EQ(MenuCaption(window, "popOpcije"), c.options);
    EXPECT_EQ(MenuCaption(window, "popOtvori"), c.open);
    EXPECT_EQ(window.findChild<QLineEdit*>("edtStatus")->text(), c.status);
    window.show();
    EXPECT_EQ(DisplayLineText(window, "StatusBar2", 0), c.impulses);
    EXPECT_EQ(window.windowTitle(), "Tarimetar");
    const AboutDialog about(&window, *language_);
    EXPECT_EQ(about.windowTitle(), c.aboutCaption);
    EXPECT_TRUE(about.findChild<QLabel*>("lblAbout")->text().contains(c.aboutVersion));
    // The help file the language names is shipped next to the program.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ProgramDirectory() + c.help)));
    // The fake shell counts only the listed files as present; without this entry the Help item
    // would report the help as missing instead of launching it.
    shell_.existingFiles.insert(ProgramDirectory() + c.help);
    window.findChild<QAction*>("menHelp")->trigger();
    ASSERT_FALSE(shell_.launched.empty());
    EXPECT_EQ(shell_.launched.back().file,
              QCoreApplication::applicationDirPath().toStdString() + "/" + c.help);
  }
  EXPECT_EQ(messages_.beeps, 0);
}

// The language chosen by index is kept in settings_, so the second Start still comes up Croatian
// under an English LANG.
TEST_F(LanguageTest, ALanguageChosenLaterIsKeptAtTheNextStart) {
  Start("en_US.UTF-8");
  EXPECT_EQ(MenuCaption(program_->window(), "menAbout"), "&About...");

  // What "Postavi jezik" does.
  language_->LangSetLanguage(LanguageIndex("croatian.lng"));
  // Setting the language in the library does not change the window by itself; applyLanguage reads
  // every caption again.
  program_->window().applyLanguage();
  EXPECT_EQ(MenuCaption(program_->window(), "menAbout"), "&O programu...");
  EXPECT_EQ(MenuCaption(program_->window(), "popVrstaVeze"), "Vrsta veze");

  Start("en_US.UTF-8");
  EXPECT_EQ(MenuCaption(program_->window(), "menAbout"), "&O programu...");
  EXPECT_EQ(MenuCaption(program_->window(), "menOpcije"), "&Opcije");
}

// Texts a test sets; an empty or missing text means the built-in one.
class ScriptedTexts final : public TextSource {
 public:
  // Returns the scripted text for the key, or the built-in text when the key is absent or mapped
  // to an empty string. For example, {"IDS_MENU_OPTIONS", ""} yields the builtin argument.
  std::string GetLangText(std::string_view key, std::string_view builtin) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() || it->second.empty() ? std::string(builtin) : it->second;
  }
  std::map<std::string, std::string> texts;
};

// The second text set empties IDS_MENU_OPTIONS and drops IDS_POP_CONN_TYPE. After applyLanguage,
// the options menu still shows "&Settings", while the connection-type entry goes back to its
// built-in "Vrsta veze".
TEST(LanguageRulesTest, AKeyTheNewLanguageLacksKeepsTheCaptionShown) {
  test::TestApplication();
  FakeClock clock;
  MemorySettingsStore settings;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  FakeShell shell;
  ScriptedTexts texts;
  texts.texts = {{"IDS_MENU_OPTIONS", "&Settings"},
                 {"IDS_MENU_INFO_STAT", "&Statistics..."},
                 {"IDS_POP_CONN_TYPE", "Type"},
                 {"IDS_PROGRAM_NAME", "2"},
                 {"MAIN_FONT_NAME", "DejaVu Sans"}};
  CounterProgram windowProgram(
      CounterServices{{clock, settings, logger, statistics, dialup, sound, texts}, shell});
  TfrmTarimetar& window = windowProgram.window();
  EXPECT_EQ(MenuCaption(window, "menOpcije"), "&Settings");
  EXPECT_EQ(MenuCaption(window, "menStatistika"), "&Statistics...");
  EXPECT_EQ(MenuCaption(window, "menInfo"), "&Info");  // built in
  EXPECT_EQ(MenuCaption(window, "popVrstaVeze"), "Type");
  EXPECT_EQ(window.windowTitle(), "Dialwise");
  // MAIN_FONT_NAME sets the family of both the status line and the info line; no key sets the
  // size, which stays at 9 points.
  EXPECT_EQ(window.findChild<QLineEdit*>("edtStatus")->font().family(), "DejaVu Sans");
  EXPECT_EQ(window.findChild<QWidget*>("StatusBarInfo")->font().family(), "DejaVu Sans");
  EXPECT_EQ(window.findChild<QLineEdit*>("edtStatus")->font().pointSize(), 9);

  texts.texts = {{"IDS_MENU_INFO_STAT", "&Statistik..."}, {"IDS_MENU_OPTIONS", ""}};
  window.applyLanguage();
  EXPECT_EQ(MenuCaption(window, "menOpcije"), "&Settings");
  EXPECT_EQ(MenuCaption(window, "menStatistika"), "&Statistik...");
  EXPECT_EQ(MenuCaption(window, "popVrstaVeze"), "Vrsta veze");
  EXPECT_EQ(window.windowTitle(), "Tarimetar");
}

// While counting, the Start item takes its caption from IDS_MENU_START_STOP, and applyLanguage
// must keep the caption that matches the counting state.
TEST(LanguageRulesTest, AManualCountKeepsOfferingStop) {
  test::TestApplication();
  // Drops answers queued by earlier tests, so no message box here takes an answer it was not meant
  // to get.
  QtMessages::ClearNextAnswers();
  FakeClock clock;
  MemorySettingsStore settings;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  FakeShell shell;
  ScriptedTexts texts;
  texts.texts = {{"IDS_MENU_START", "Go"}, {"IDS_MENU_START_STOP", "Halt"}};
  CounterProgram windowProgram(
      CounterServices{{clock, settings, logger, statistics, dialup, sound, texts}, shell});
  TfrmTarimetar& window = windowProgram.window();
  EXPECT_EQ(MenuCaption(window, "menStart"), "Go");
  window.findChild<QAction*>("menStart")->trigger();
  window.applyLanguage();
  EXPECT_EQ(MenuCaption(window, "menStart"), "Halt");
  window.findChild<QAction*>("menStart")->trigger();
  window.applyLanguage();
  EXPECT_EQ(MenuCaption(window, "menStart"), "Go");
}

}  // namespace
}  // namespace tarimetar
