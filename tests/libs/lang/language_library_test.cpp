// The counter's binding of liblang.so and its start-up choice of language.
#include "platform/linux/language_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "domain/settings.h"
#include "lang_test_support.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

using testing::ProgramDir;

// The file has one real text and one quoted empty text. The quotes are expected to read as an
// empty text, so the caller's default wins.
constexpr const char* kPartial =
    "[Language]\nName=Partial\n[Texts]\nIDS_MANUAL_START=Partial start\nIDS_EMPTY=\"\"\n";

class CounterLanguage : public ::testing::Test {
 protected:
  // Each load builds a new LanguageLibrary on the fixture's shared settings store and message
  // fake, then runs LangLoad with the given system language id.
  std::unique_ptr<LanguageLibrary> Load(const ProgramDir& dir, int systemLanguageId) {
    auto library = std::make_unique<LanguageLibrary>(settings_, messages_, dir.Path());
    library->LangLoad(systemLanguageId);
    return library;
  }
  std::string Stored(std::string_view name) const { return ReadTextSetting(settings_, name, "<none>"); }

  MemorySettingsStore settings_;
  FakeMessages messages_;
};

// With no library in the directory, nothing is bound and no beep sounds. Every call falls back,
// and nothing at all is written to the settings.
TEST_F(CounterLanguage, WithoutTheLibraryEveryTextIsBuiltInAndNothingIsSaid) {
  ProgramDir dir;
  dir.WithShippedLanguages();
  const auto library = Load(dir, kCroatianLanguageId);
  EXPECT_FALSE(library->IsBound());
  EXPECT_EQ(messages_.beeps, 0);
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "built-in");
  EXPECT_EQ(library->LangGetCount(), 0);
  EXPECT_EQ(library->LangGetName(0), "");
  EXPECT_EQ(library->LangGetFile(0), "");
  library->LangSetDirectory(dir.LngDir());
  library->LangSetLanguage(0);
  EXPECT_EQ(settings_.Size(), 0U);
}

// A library that is present but incomplete is treated differently from a missing one: it is
// refused with exactly one beep.
TEST_F(CounterLanguage, ALibraryLackingAnEntryPointIsRefusedWithOneBeep) {
  ProgramDir dir;
  dir.WithIncompleteLibrary().WithShippedLanguages();
  const auto library = Load(dir, kCroatianLanguageId);
  EXPECT_FALSE(library->IsBound());
  EXPECT_EQ(messages_.beeps, 1);
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "built-in");
  EXPECT_EQ(library->LangGetCount(), 0);
}

TEST_F(CounterLanguage, TheLibraryIsOnlyBoundByAnAbsolutePath) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  const auto relative = std::filesystem::relative(dir.Path(), std::filesystem::current_path()).string();
  // This guard makes sure the path really is relative before the check that it does not bind.
  ASSERT_NE(relative.front(), '/');
  LanguageLibrary library(settings_, messages_, relative);
  library.LangLoad(kCroatianLanguageId);
  EXPECT_FALSE(library.IsBound());
}

TEST_F(CounterLanguage, FirstStartPicksTheSystemLanguageFromTheProgramsLngDirectory) {
  struct Case {
    int systemLanguageId;
    const char* file;
    const char* manualStart;
  };
  // With empty settings, the system language id picks croatian.lng or english.lng. Both
  // LanguageDir and LanguageFile are then stored.
  for (const Case& c : {Case{kCroatianLanguageId, "croatian.lng", "Pritisnite Start za početak"},
                        Case{kOtherLanguageId, "english.lng", "Press Start to begin"}}) {
    // Each case gets fresh settings, so the first case's stored choice cannot win in the second.
    MemorySettingsStore settings;
    ProgramDir dir;
    dir.WithLibrary().WithShippedLanguages();
    LanguageLibrary library(settings, messages_, dir.Path());
    library.LangLoad(c.systemLanguageId);
    ASSERT_TRUE(library.IsBound());
    EXPECT_EQ(ReadTextSetting(settings, "LanguageDir", ""), dir.LngDir());
    EXPECT_EQ(ReadTextSetting(settings, "LanguageFile", ""), dir.LngDir() + c.file);
    EXPECT_EQ(library.GetLangText("IDS_MANUAL_START", "built-in"), c.manualStart);
    EXPECT_EQ(library.LangGetCount(), 2);
  }
}

TEST_F(CounterLanguage, FirstStartWithoutTheWantedLanguageSelectsNone) {
  ProgramDir dir;
  // Only croatian.lng exists, but the other language wants english.lng. The directory is still
  // stored, yet no file is stored and no language is selected.
  dir.WithLibrary().WithLanguage("croatian.lng", "[Texts]\nIDS_MANUAL_START=hr\n");
  const auto library = Load(dir, kOtherLanguageId);
  EXPECT_EQ(Stored("LanguageDir"), dir.LngDir());
  EXPECT_EQ(Stored("LanguageFile"), "<none>");
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "built-in");
}

TEST_F(CounterLanguage, AStoredLanguageWinsOverTheSystemLanguageWhateverItsLetterCase) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  std::string shouted = dir.LngDir() + "english.lng";
  // The whole stored path, directory included, is uppercased. The library is expected to match it
  // regardless of letter case and to select English despite the Croatian system language.
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  WriteTextSetting(settings_, "LanguageDir", dir.LngDir());
  WriteTextSetting(settings_, "LanguageFile", shouted);
  const auto library = Load(dir, kCroatianLanguageId);
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "Press Start to begin");
  // Stored again as the library spells it.
  EXPECT_EQ(Stored("LanguageFile"), dir.LngDir() + "english.lng");
}

TEST_F(CounterLanguage, AMissingOrEmptyTextIsTheCallersText) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages().WithLanguage("partial.lng", kPartial);
  const auto library = Load(dir, kOtherLanguageId);
  // A form's language routine passes the caption it shows now: a key the
  // new language lacks keeps the previous language's caption.
  std::string caption = "Dodaj novu";
  // kOtherLanguageId selected English at load, so the Croatian caption becomes "Add new".
  caption = library->GetLangText("IDS_OPTIONS_ADD", caption);
  EXPECT_EQ(caption, "Add new");
  // partial.lng is index 2, after croatian.lng and english.lng in byte order.
  library->LangSetLanguage(2);
  ASSERT_EQ(library->LangGetName(2), "Partial");
  caption = library->GetLangText("IDS_OPTIONS_ADD", caption);
  EXPECT_EQ(caption, "Add new");
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "Partial start");
  // The quoted empty text counts as missing, so the caller's text is returned.
  EXPECT_EQ(library->GetLangText("IDS_EMPTY", "built-in"), "built-in");
}

TEST_F(CounterLanguage, SettingTheLanguageStoresItsFileButAnUnknownIndexChangesNothing) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  const auto library = Load(dir, kOtherLanguageId);
  library->LangSetLanguage(0);
  EXPECT_EQ(Stored("LanguageFile"), dir.LngDir() + "croatian.lng");
  // Only two languages are listed, so 5 and -1 are ignored. Croatian stays both stored and
  // selected.
  library->LangSetLanguage(5);
  library->LangSetLanguage(-1);
  EXPECT_EQ(Stored("LanguageFile"), dir.LngDir() + "croatian.lng");
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "Pritisnite Start za početak");
  EXPECT_EQ(library->LangGetAuthor(0), "Tarimetar");
  EXPECT_EQ(library->LangGetName(1), "English");
}

TEST_F(CounterLanguage, ListingTheDirectoryAgainKeepsTheLanguageAndStoresTheDirectory) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  const auto library = Load(dir, kOtherLanguageId);
  // A different stored directory is overwritten by the one listed, while the selected English
  // stays.
  WriteTextSetting(settings_, "LanguageDir", "/elsewhere/");
  library->LangSetDirectory(dir.LngDir());
  EXPECT_EQ(Stored("LanguageDir"), dir.LngDir());
  EXPECT_EQ(library->GetLangText("IDS_MANUAL_START", "built-in"), "Press Start to begin");
}

TEST(SystemLanguage, CroatianWhenTheLocalesLanguageIsHr) {
  // The part before any '_', '.' or '@' must be exactly "hr" in any letter case. "hrv_HR", an
  // unrelated locale and an empty string all count as the other language.
  const std::pair<const char*, int> cases[] = {
      {"hr_HR.UTF-8", kCroatianLanguageId}, {"hr", kCroatianLanguageId},
      {"hr_BA@latin", kCroatianLanguageId}, {"HR_hr", kCroatianLanguageId},
      {"en_US.UTF-8", kOtherLanguageId},    {"hrv_HR", kOtherLanguageId},
      {"C.UTF-8", kOtherLanguageId},        {"", kOtherLanguageId},
  };
  for (const auto& [locale, id] : cases) EXPECT_EQ(LanguageIdFromLocale(locale), id) << locale;
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // Each variable's value is saved, or the fact that it was unset, so the destructor restores the
  // environment exactly.
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~LocaleEnvironment() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }
  // A null value unsets the variable, while an empty string sets it to empty.
  void Set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(kNames[i], values[i], 1);
      else unsetenv(kNames[i]);
    }
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(LocaleEnvironment, TheFirstNonEmptyOfLcAllLcMessagesAndLangDecides) {
  Set("hr_HR.UTF-8", "en_US.UTF-8", "en_US.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), kCroatianLanguageId);
  // An empty LC_ALL is skipped like an unset one, so LC_MESSAGES decides.
  Set("", "en_US.UTF-8", "hr_HR.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), kOtherLanguageId);
  Set(nullptr, nullptr, "hr_HR.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), kCroatianLanguageId);
  Set(nullptr, nullptr, nullptr);
  EXPECT_EQ(SystemDefaultLanguageId(), kOtherLanguageId);
}

TEST_F(LocaleEnvironment, TheCounterStartsInTheLanguageOfTheLocale) {
  for (const auto& [lang, expected] : {std::pair{"hr_HR.UTF-8", "Pritisnite Start za početak"},
                                       std::pair{"en_US.UTF-8", "Press Start to begin"}}) {
    // LC_ALL and LC_MESSAGES are unset here, so LANG decides. LangLoad without an id reads these
    // variables.
    Set(nullptr, nullptr, lang);
    MemorySettingsStore settings;
    FakeMessages messages;
    ProgramDir dir;
    dir.WithLibrary().WithShippedLanguages();
    LanguageLibrary library(settings, messages, dir.Path());
    library.LangLoad();
    EXPECT_EQ(library.GetLangText("IDS_MANUAL_START", "built-in"), expected) << lang;
  }
}

TEST(LanguageKeys, FontCharsetAndHelpFallBackToTheirBuiltInValues) {
  // BuiltinTexts supplies the fallbacks: Arial, charset 1 and the Croatian help file.
  const BuiltinTexts builtin;
  EXPECT_EQ(LangFontName(builtin), "Arial");
  EXPECT_EQ(LangCharset(builtin), 1);
  EXPECT_EQ(LangHelpFile(builtin), "Help/tarimetar.html");
  MapTextSource texts;
  texts.Set("DESC_CHARSET", "238");
  texts.Set("MAIN_FONT_NAME", "DejaVu Sans");
  texts.Set("DESC_LANGUAGE_HELP", "help_en.hlp");
  EXPECT_EQ(LangCharset(texts), 238);
  EXPECT_EQ(LangFontName(texts), "DejaVu Sans");
  EXPECT_EQ(LangHelpFile(texts), "help_en.hlp");
  // A charset that does not parse as an integer falls back to 1.
  texts.Set("DESC_CHARSET", "ee");
  EXPECT_EQ(LangCharset(texts), 1);
}

}  // namespace
}  // namespace tarimetar
