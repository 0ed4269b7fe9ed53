// The one binding of liblang.so both programs use: all entry points of both
// sets or nothing, and the same library state through either set.
#include "platform/linux/lang_binding.h"

#include <gtest/gtest.h>

#include "lang_test_support.h"

namespace tarimetar {
namespace {

using testing::ProgramDir;

// Each case copies the library named by an environment variable into a fresh program directory. A
// library that lacks even one entry point of either set must leave the binding unbound. Every
// query must then answer empty or zero instead of reaching the stub's "stub" or "1".
TEST(LangBinding, ALibraryLackingAnyEntryPointIsNotBound) {
  struct Case {
    const char* library;  // the variable naming it
    const char* lacking;
  };
  const Case cases[] = {
      {"TARIMETAR_LANG_INCOMPLETE", "an entry point of each set"},
      {"TARIMETAR_LANG_NO_PLAIN_FILE", "DLL_GetLanguageFile only"},
      {"TARIMETAR_LANG_NO_BUFFER_FILE", "DLL_DlphGetLanguageFile only"},
  };
  for (const Case& c : cases) {
    ProgramDir dir;
    dir.WithLibraryFrom(c.library);
    LangLibraryBinding binding;
    EXPECT_EQ(binding.Bind(dir.Path()), LangBindResult::Incomplete) << c.lacking;
    EXPECT_FALSE(binding.IsBound()) << c.lacking;
    EXPECT_EQ(binding.Ask(LangRequest::LanguageName, "0"), "") << c.lacking;
    EXPECT_EQ(binding.LanguageName(0), "") << c.lacking;
    EXPECT_EQ(binding.LanguageCount(), 0) << c.lacking;
  }
}

TEST(LangBinding, NoLibraryOrARelativeDirectoryIsMissing) {
  ProgramDir empty;
  ProgramDir relative;
  relative.WithLibrary();
  // The relative path still leads to a real library. Bind is expected to report Missing for it,
  // just as for an empty directory, so only an absolute directory binds.
  const auto relativePath = std::filesystem::relative(relative.Path(), std::filesystem::current_path()).string();
  LangLibraryBinding binding;
  EXPECT_EQ(binding.Bind(empty.Path()), LangBindResult::Missing);
  EXPECT_EQ(binding.Bind(relativePath), LangBindResult::Missing);
  EXPECT_FALSE(binding.IsBound());
}

TEST(LangBinding, BothSetsShareTheLibrarysState) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  LangLibraryBinding binding;
  ASSERT_EQ(binding.Bind(dir.Path()), LangBindResult::Bound);
  // The directory is set through the buffer set and the language through the plain set. Both sets
  // must then agree on the count, which shows they share one library state.
  binding.Ask(LangRequest::SetDirectory, dir.LngDir());
  EXPECT_EQ(binding.LanguageCount(), 2);
  binding.SetLanguage(1);
  EXPECT_EQ(binding.Ask(LangRequest::LangString, "IDS_STAT_MENU_OPEN"), "  &Open");
  EXPECT_EQ(binding.Ask(LangRequest::LanguageCount, ""), "2");
  // After Unbind, lookups answer empty even though a language was selected before.
  binding.Unbind();
  EXPECT_EQ(binding.LangString("IDS_STAT_MENU_OPEN"), "");
}

}  // namespace
}  // namespace tarimetar
