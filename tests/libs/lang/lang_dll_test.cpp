// The viewer's binding TLangDll over the real liblang.so.
#include "gui/viewer/lang_dll.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lang_test_support.h"

namespace tarimetar {
namespace {

using testing::ProgramDir;

// The shipped files list croatian.lng before english.lng, so index 0 is Hrvatski and 1 is English.
// Index 2, one past the count of 2, answers empty.
TEST(ViewerLangDll, ForwardsToThePlainEntryPoints) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages();
  TLangDll lang(dir.Path());
  ASSERT_TRUE(lang.IsBound());
  lang.SetDirectory(dir.LngDir());
  ASSERT_EQ(lang.GetNumOfLanguages(), 2);
  EXPECT_EQ(lang.GetLanguageName(0), "Hrvatski");
  EXPECT_EQ(lang.GetLanguageName(1), "English");
  EXPECT_EQ(lang.GetLanguageAuthor(1), "Tarimetar");
  // The file is reported as the directory given to SetDirectory joined with the file name.
  EXPECT_EQ(lang.GetLanguageFile(1), dir.LngDir() + "english.lng");
  EXPECT_EQ(lang.GetLanguageName(2), "");

  // Nothing selected yet: the library answers empty, the viewer its default.
  EXPECT_EQ(lang.GetLangString("IDS_STAT_MENU_OPEN", "  &Otvori"), "  &Otvori");
  lang.SetLanguage(1);
  EXPECT_EQ(lang.GetLangString("IDS_STAT_MENU_OPEN", "  &Otvori"), "  &Open");
  // A key the selected language lacks answers the caller's default, not an empty string.
  EXPECT_EQ(lang.GetLangString("IDS_STAT_NO_SUCH_KEY", "built-in"), "built-in");
}

TEST(ViewerLangDll, ALanguageWithoutAKeyKeepsThePreviousCaption) {
  ProgramDir dir;
  dir.WithLibrary().WithShippedLanguages().WithLanguage(
      "partial.lng", "[Language]\nName=Partial\n[Texts]\nIDS_STAT_MENU_EXIT=Quit\nIDS_STAT_TO=\n");
  TLangDll lang(dir.Path());
  lang.SetDirectory(dir.LngDir());
  lang.SetLanguage(1);
  std::string menOpen = lang.GetLangString("IDS_STAT_MENU_OPEN", "  &Otvori");
  lang.SetLanguage(2);
  // partial.lng sorts after croatian.lng and english.lng, so it is index 2. It lacks
  // IDS_STAT_MENU_OPEN, so passing the English caption as the default keeps it.
  menOpen = lang.GetLangString("IDS_STAT_MENU_OPEN", menOpen);
  EXPECT_EQ(menOpen, "  &Open");
  EXPECT_EQ(lang.GetLangString("IDS_STAT_MENU_EXIT", "  Iz&laz"), "Quit");
  EXPECT_EQ(lang.GetLangString("IDS_STAT_TO", "do"), "do");  // empty text: the default
}

// These are four ways to lack a usable library: none at all, one missing an entry point, a
// relative directory, and a default-constructed binding. Each must stay unbound, and every call
// must answer the caller's default, empty or zero.
TEST(ViewerLangDll, WithoutAUsableLibraryEverythingIsBuiltIn) {
  ProgramDir missing;
  ProgramDir incomplete;
  incomplete.WithIncompleteLibrary();
  ProgramDir relative;
  relative.WithLibrary();
  const auto relativePath = std::filesystem::relative(relative.Path(), std::filesystem::current_path());
  std::vector<std::unique_ptr<TLangDll>> bindings;
  bindings.push_back(std::make_unique<TLangDll>(missing.Path()));
  bindings.push_back(std::make_unique<TLangDll>(incomplete.Path()));
  bindings.push_back(std::make_unique<TLangDll>(relativePath.string()));
  bindings.push_back(std::make_unique<TLangDll>());
  for (const auto& lang : bindings) {
    EXPECT_FALSE(lang->IsBound());
    lang->SetDirectory(missing.LngDir());
    lang->SetLanguage(0);
    EXPECT_EQ(lang->GetLangString("IDS_STAT_MENU_OPEN", "  &Otvori"), "  &Otvori");
    EXPECT_EQ(lang->GetNumOfLanguages(), 0);
    EXPECT_EQ(lang->GetLanguageName(0), "");
    EXPECT_EQ(lang->GetLanguageAuthor(0), "");
    EXPECT_EQ(lang->GetLanguageFile(0), "");
  }
}

}  // namespace
}  // namespace tarimetar
