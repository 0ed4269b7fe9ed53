// The real liblang.so through both sets of entry points, bound with dlopen as
// the programs bind it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/lang/lang_api.h"
#include "libs/lang/lng_file.h"
#include "lang_test_support.h"

namespace tarimetar {
namespace {

using testing::ProgramDir;

// Both sets of one loaded copy of the library.
class BoundLibrary {
 public:
  // Every ProgramDir holds its own copy of liblang.so, so each BoundLibrary loads a separate
  // instance. A failed dlopen records the dlerror text and leaves every function pointer null.
  explicit BoundLibrary(const ProgramDir& dir) {
    handle_ = dlopen((dir.Path() + "liblang.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      ADD_FAILURE() << dlerror();
      return;
    }
    // Each entry point is looked up even after one is missing, so every gap appears as its own
    // failure. Send buffer 2 is not bound, since no test here uses it.
    Bind("DLL_DlphGetSendBuffer1", getSendBuffer1);
    Bind("DLL_DlphGetReceiveBuffer", getReceiveBuffer);
    Bind("DLL_DlphSetDirectory", dlphSetDirectory);
    Bind("DLL_DlphSetLanguage", dlphSetLanguage);
    Bind("DLL_DlphGetLangString", dlphGetLangString);
    Bind("DLL_DlphGetLanguageName", dlphGetLanguageName);
    Bind("DLL_DlphGetNumOfLanguages", dlphGetNumOfLanguages);
    Bind("DLL_DlphGetLanguageAuthor", dlphGetLanguageAuthor);
    Bind("DLL_DlphGetLanguageFile", dlphGetLanguageFile);
    Bind("DLL_SetDirectory", setDirectory);
    Bind("DLL_SetLanguage", setLanguage);
    Bind("DLL_GetLangString", getLangString);
    Bind("DLL_GetNumOfLanguages", getNumOfLanguages);
    Bind("DLL_GetLanguageName", getLanguageName);
    Bind("DLL_GetLanguageAuthor", getLanguageAuthor);
    Bind("DLL_GetLanguageFile", getLanguageFile);
  }
  ~BoundLibrary() {
    // dlclose runs only when dlopen succeeded.
    if (handle_ != nullptr) dlclose(handle_);
  }
  BoundLibrary(const BoundLibrary&) = delete;
  BoundLibrary& operator=(const BoundLibrary&) = delete;

  // A buffer-set call as the counter makes it: the request in send buffer 1.
  std::string Dlph(void (*fn)(char*), const std::string& request) {
    // The request is copied into send buffer 1, and that same pointer is passed as the argument.
    // The answer is then read from the receive buffer. The request must be shorter than
    // TM_LANG_BUFFER_SIZE bytes, because its length is not checked here.
    char* send = getSendBuffer1();
    std::strcpy(send, request.c_str());
    fn(send);
    return getReceiveBuffer();
  }

  char* (*getSendBuffer1)() = nullptr;
  char* (*getReceiveBuffer)() = nullptr;
  void (*dlphSetDirectory)(char*) = nullptr;
  void (*dlphSetLanguage)(char*) = nullptr;
  void (*dlphGetLangString)(char*) = nullptr;
  void (*dlphGetLanguageName)(char*) = nullptr;
  void (*dlphGetNumOfLanguages)(char*) = nullptr;
  void (*dlphGetLanguageAuthor)(char*) = nullptr;
  void (*dlphGetLanguageFile)(char*) = nullptr;
  void (*setDirectory)(const char*) = nullptr;
  void (*setLanguage)(int) = nullptr;
  const char* (*getLangString)(const char*) = nullptr;
  int (*getNumOfLanguages)() = nullptr;
  const char* (*getLanguageName)(int) = nullptr;
  const char* (*getLanguageAuthor)(int) = nullptr;
  const char* (*getLanguageFile)(int) = nullptr;

 private:
  template <typename Fn>
  void Bind(const char* name, Fn& target) {
    // dlsym's result is cast to the target's own pointer type, so one template serves every
    // signature.
    target = reinterpret_cast<Fn>(dlsym(handle_, name));
    if (target == nullptr) ADD_FAILURE() << "missing " << name;
  }

  void* handle_ = nullptr;
};

class LangLibrary : public ::testing::Test {
 protected:
  // The directory holds three .lng files with mixed name and extension case, a notes.txt, and a
  // subdirectory named folder.lng. The tests expect only the three regular .lng files to count as
  // languages.
  LangLibrary() {
    dir_.WithLibrary()
        .WithLanguage("zeta.lng", "[Language]\nName=Zeta\nAuthor=Z. Author\n[Texts]\nIDS_A=zeta a\n")
        .WithLanguage("alpha.lng", "[Language]\nName=Alpha\nAuthor=A. Author\n[Texts]\nIDS_A=alpha a\n"
                                   "IDS_EMPTY=\nDESC_CHARSET=238\n")
        .WithLanguage("Beta.LNG", "[Texts]\nIDS_A=beta a\n")
        .WithLanguage("notes.txt", "[Texts]\nIDS_A=not a language\n");
    std::filesystem::create_directories(dir_.LngDir() + "folder.lng");
  }

  ProgramDir dir_;
};

// Byte order puts 'B' (0x42) before 'a' (0x61), so the order is Beta.LNG, alpha.lng, zeta.lng.
// Beta.LNG has no Language section: its name is its file name without the extension, and its
// author is empty.
TEST_F(LangLibrary, ListsTheLngFilesInByteOrderThroughBothSets) {
  BoundLibrary lib(dir_);
  lib.Dlph(lib.dlphSetDirectory, dir_.LngDir());
  EXPECT_EQ(lib.Dlph(lib.dlphGetNumOfLanguages, ""), "3");
  EXPECT_EQ(lib.getNumOfLanguages(), 3);
  const char* names[] = {"Beta", "Alpha", "Zeta"};  // a file without a name shows its own
  const char* files[] = {"Beta.LNG", "alpha.lng", "zeta.lng"};
  const char* authors[] = {"", "A. Author", "Z. Author"};
  for (int i = 0; i < 3; ++i) {
    const std::string index = std::to_string(i);
    EXPECT_EQ(lib.Dlph(lib.dlphGetLanguageName, index), names[i]);
    EXPECT_EQ(lib.Dlph(lib.dlphGetLanguageAuthor, index), authors[i]);
    EXPECT_EQ(lib.Dlph(lib.dlphGetLanguageFile, index), dir_.LngDir() + files[i]);
    EXPECT_STREQ(lib.getLanguageName(i), names[i]);
    EXPECT_STREQ(lib.getLanguageAuthor(i), authors[i]);
    EXPECT_EQ(lib.getLanguageFile(i), dir_.LngDir() + files[i]);
  }
}

TEST_F(LangLibrary, ReportsTheDirectoryAsGivenAndAddsOnlyAMissingSeparator) {
  BoundLibrary lib(dir_);
  // The directory has no trailing slash. It is expected back spelled exactly as given, with only
  // one '/' added before the file name. An empty or absent directory lists no languages.
  const std::string unusual = dir_.Path() + "./Lng";
  lib.setDirectory(unusual.c_str());
  EXPECT_EQ(lib.getLanguageFile(1), unusual + "/alpha.lng");
  lib.setDirectory("");
  EXPECT_EQ(lib.getNumOfLanguages(), 0);
  lib.setDirectory((dir_.Path() + "absent/").c_str());
  EXPECT_EQ(lib.getNumOfLanguages(), 0);
}

TEST_F(LangLibrary, AnswersEmptyBeforeALanguageIsSelectedThenInThatLanguage) {
  BoundLibrary lib(dir_);
  lib.setDirectory(dir_.LngDir().c_str());
  EXPECT_EQ(lib.Dlph(lib.dlphGetLangString, "IDS_A"), "");
  EXPECT_STREQ(lib.getLangString("IDS_A"), "");

  // The buffer set selects index 2, zeta.lng. The plain set then switches to 1, alpha.lng, and the
  // buffer set answers in that choice.
  lib.Dlph(lib.dlphSetLanguage, "2");
  EXPECT_EQ(lib.Dlph(lib.dlphGetLangString, "IDS_A"), "zeta a");
  lib.setLanguage(1);
  EXPECT_EQ(lib.Dlph(lib.dlphGetLangString, "IDS_A"), "alpha a");
  EXPECT_STREQ(lib.getLangString("DESC_CHARSET"), "238");
  // An empty text and a missing key both answer empty. The library does not tell them apart; any
  // default is left to the callers.
  EXPECT_STREQ(lib.getLangString("IDS_EMPTY"), "");
  EXPECT_STREQ(lib.getLangString("IDS_MISSING"), "");
  EXPECT_STREQ(lib.getLangString("Name"), "Alpha");  // the Language section answers too
}

TEST_F(LangLibrary, AnIndexOutOfRangeSelectsNothingAndAnswersEmpty) {
  BoundLibrary lib(dir_);
  lib.setDirectory(dir_.LngDir().c_str());
  lib.setLanguage(1);
  // The bad indexes are one past the end, negative, non-numeric, empty, numeric with trailing
  // letters, and too large for an int. Each selection must be ignored, leaving alpha.lng selected,
  // as the last line checks.
  for (const char* request : {"3", "-1", "abc", "", "1x", "99999999999"}) {
    lib.Dlph(lib.dlphSetLanguage, request);
    EXPECT_EQ(lib.Dlph(lib.dlphGetLanguageName, request), "") << request;
    EXPECT_EQ(lib.Dlph(lib.dlphGetLanguageFile, request), "") << request;
  }
  lib.setLanguage(3);
  lib.setLanguage(-1);
  EXPECT_STREQ(lib.getLanguageName(3), "");
  EXPECT_STREQ(lib.getLanguageAuthor(-1), "");
  EXPECT_STREQ(lib.getLanguageFile(3), "");
  EXPECT_STREQ(lib.getLangString("IDS_A"), "alpha a");
}

TEST_F(LangLibrary, ListingADirectoryAgainKeepsTheSelectedLanguage) {
  BoundLibrary lib(dir_);
  lib.setDirectory(dir_.LngDir().c_str());
  lib.setLanguage(2);
  // Listing an absent directory empties the list, but the texts of the selected language stay
  // loaded.
  lib.setDirectory((dir_.Path() + "absent/").c_str());
  EXPECT_STREQ(lib.getLangString("IDS_A"), "zeta a");
}

TEST_F(LangLibrary, CutsLongAnswersOfTheBufferSetAtACharacterBoundary) {
  std::string longText;
  // "č" takes two bytes in UTF-8, so 3000 of them make 6000 bytes, more than one buffer holds.
  for (int i = 0; i < 3000; ++i) longText += "č";  // 6000 bytes
  dir_.WithLanguage("long.lng", "[Texts]\nIDS_LONG=" + longText + "\n");
  BoundLibrary lib(dir_);
  lib.setDirectory(dir_.LngDir().c_str());
  // long.lng sorts after Beta.LNG and alpha.lng, so index 2 is the long file, as the next check
  // confirms.
  lib.setLanguage(2);
  ASSERT_STREQ(lib.getLanguageFile(2), (dir_.LngDir() + "long.lng").c_str());
  const std::string answer = lib.Dlph(lib.dlphGetLangString, "IDS_LONG");
  // The buffer set is expected to return the first TM_LANG_BUFFER_SIZE - 2 bytes, while the plain
  // set returns all 6000.
  EXPECT_EQ(answer, longText.substr(0, TM_LANG_BUFFER_SIZE - 2));
  EXPECT_EQ(lib.getLangString("IDS_LONG"), longText);  // the plain set is not limited
}

TEST_F(LangLibrary, ADamagedFileIsALanguageWithoutTexts) {
  std::string garbage;
  // The file holds 4096 bytes of arbitrary content. It sorts third, after Beta.LNG and alpha.lng,
  // and still counts as one of 4 languages.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  dir_.WithLanguage("broken.lng", garbage);
  BoundLibrary lib(dir_);
  lib.setDirectory(dir_.LngDir().c_str());
  ASSERT_EQ(lib.getNumOfLanguages(), 4);
  lib.setLanguage(2);
  ASSERT_EQ(lib.getLanguageFile(2), dir_.LngDir() + "broken.lng");
  EXPECT_STREQ(lib.getLangString("IDS_A"), "");
}

TEST_F(LangLibrary, NullArgumentsAreHarmless) {
  BoundLibrary lib(dir_);
  // A null directory and a null key are expected not to crash, and the null key answers empty.
  lib.setDirectory(nullptr);
  EXPECT_STREQ(lib.getLangString(nullptr), "");
  // A buffer-set call without a request reads send buffer 1.
  std::strcpy(lib.getSendBuffer1(), dir_.LngDir().c_str());
  lib.dlphSetDirectory(nullptr);
  lib.dlphGetNumOfLanguages(nullptr);
  // A count of 3 shows the directory was taken from send buffer 1.
  EXPECT_STREQ(lib.getReceiveBuffer(), "3");
}

}  // namespace
}  // namespace tarimetar
