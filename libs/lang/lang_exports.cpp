// The exported entry points of liblang.so: two calling styles over one
// LanguageCatalog. Every entry point catches every exception; on failure the
// buffer set answers the empty text and the plain set returns "".
#include <cstring>
#include <string>
#include <string_view>

#include "libs/lang/lang_api.h"
#include "libs/lang/language_catalog.h"
#include "libs/lang/lng_file.h"

namespace {

using tarimetar::LanguageCatalog;
using tarimetar::LanguageEntry;

constexpr std::size_t kBufferSize = TM_LANG_BUFFER_SIZE;

char gSendBuffer1[kBufferSize];
char gSendBuffer2[kBufferSize];
char gReceiveBuffer[kBufferSize];

// Created on first use; its constructor cannot throw.
LanguageCatalog& Catalog() {
  static LanguageCatalog catalog;
  return catalog;
}

// The storage behind the plain set's returned texts, one per function.
struct PlainAnswers {
  std::string langString;
  std::string name;
  std::string author;
  std::string file;
};

PlainAnswers& Answers() {
  static PlainAnswers answers;
  return answers;
}

std::string_view Request(const char* request) {
  const char* text = request != nullptr ? request : gSendBuffer1;
  return {text, strnlen(text, kBufferSize)};
}

void Answer(std::string_view text) {
  const auto fitting = tarimetar::Utf8Prefix(text, kBufferSize - 1);
  std::memcpy(gReceiveBuffer, fitting.data(), fitting.size());
  gReceiveBuffer[fitting.size()] = '\0';
}

// Runs a buffer-set request; any failure answers the empty text.
template <typename Body>
void Serve(Body body) noexcept {
  try {
    body();
  } catch (...) {
    gReceiveBuffer[0] = '\0';
  }
}

// Keeps a plain-set answer in its slot and returns it; "" on any failure.
template <typename Make>
const char* Keep(std::string PlainAnswers::*slot, Make make) noexcept {
  try {
    std::string& kept = Answers().*slot;
    kept = make();
    return kept.c_str();
  } catch (...) {
    return "";
  }
}

template <typename Body>
void Guard(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

std::string EntryField(int index, std::string LanguageEntry::*field) {
  const LanguageEntry* entry = Catalog().At(index);
  return entry != nullptr ? entry->*field : std::string();
}

void AnswerEntryField(const char* request, std::string LanguageEntry::*field) {
  Serve([&] { Answer(EntryField(tarimetar::ParseLanguageIndex(Request(request)), field)); });
}

}  // namespace

extern "C" {

char* DLL_DlphGetSendBuffer1(void) { return gSendBuffer1; }
char* DLL_DlphGetSendBuffer2(void) { return gSendBuffer2; }
char* DLL_DlphGetReceiveBuffer(void) { return gReceiveBuffer; }

void DLL_DlphSetDirectory(char* request) {
  Serve([&] { Catalog().SetDirectory(Request(request)); });
}

void DLL_DlphSetLanguage(char* request) {
  Serve([&] { Catalog().SetLanguage(tarimetar::ParseLanguageIndex(Request(request))); });
}

void DLL_DlphGetLangString(char* request) {
  Serve([&] { Answer(Catalog().Lookup(Request(request))); });
}

void DLL_DlphGetLanguageName(char* request) { AnswerEntryField(request, &LanguageEntry::name); }

void DLL_DlphGetNumOfLanguages(char* /*request*/) {
  Serve([] { Answer(std::to_string(Catalog().Count())); });
}

void DLL_DlphGetLanguageAuthor(char* request) { AnswerEntryField(request, &LanguageEntry::author); }

void DLL_DlphGetLanguageFile(char* request) { AnswerEntryField(request, &LanguageEntry::file); }

void DLL_SetDirectory(const char* directory) {
  Guard([&] { Catalog().SetDirectory(directory != nullptr ? directory : ""); });
}

void DLL_SetLanguage(int index) {
  Guard([&] { Catalog().SetLanguage(index); });
}

const char* DLL_GetLangString(const char* key) {
  return Keep(&PlainAnswers::langString, [&] {
    return key != nullptr ? Catalog().Lookup(key) : std::string();
  });
}

int DLL_GetNumOfLanguages(void) { return Catalog().Count(); }

const char* DLL_GetLanguageName(int index) {
  return Keep(&PlainAnswers::name, [&] { return EntryField(index, &LanguageEntry::name); });
}

const char* DLL_GetLanguageAuthor(int index) {
  return Keep(&PlainAnswers::author, [&] { return EntryField(index, &LanguageEntry::author); });
}

const char* DLL_GetLanguageFile(int index) {
  return Keep(&PlainAnswers::file, [&] { return EntryField(index, &LanguageEntry::file); });
}

}  // extern "C"
