/*
 * Binds the language shared library from the program directory and turns its entry points into
 * calls that return strings. Bind opens the library. ResolveEntryPoints fills entry_ with every
 * function pointer, and TakeBuffers fetches the library's two send buffers and its receive buffer
 * and zeroes them; a failure in either step unbinds again. Ask writes a request into send buffer
 * 1, calls that request's entry point and reads the answer from the receive buffer, while the
 * other methods call their plain entry points directly.
 */
#include "platform/linux/lang_binding.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "libs/lang/lang_api.h"
#include "libs/lang/lng_file.h"
#include "platform/linux/program_library.h"

namespace tarimetar {
namespace {

// Size of each library buffer: TakeBuffers zeroes this many bytes, Ask cuts a request to one less,
// and answers are read up to this length.
constexpr std::size_t kBufferSize = TM_LANG_BUFFER_SIZE;

// The buffer entry points of the requests, in LangRequest order.
constexpr const char* kRequestNames[] = {
    "DLL_DlphSetDirectory",      "DLL_DlphSetLanguage",       "DLL_DlphGetLangString",
    "DLL_DlphGetLanguageName",   "DLL_DlphGetNumOfLanguages", "DLL_DlphGetLanguageAuthor",
    "DLL_DlphGetLanguageFile",
};

// A null answer becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string TextOf(const char* answer) { return answer != nullptr ? answer : ""; }

}  // namespace

LangBindResult LangLibraryBinding::Bind(const std::string& programDirectory) {
  // Any earlier library is released first, so binding twice does not keep two open.
  Unbind();
  handle_ = OpenProgramLibrary(programDirectory, TM_LANG_LIBRARY_FILE);
  if (handle_ == nullptr) return LangBindResult::Missing;
  if (!ResolveEntryPoints() || !TakeBuffers()) {
    Unbind();
    return LangBindResult::Incomplete;
  }
  return LangBindResult::Bound;
}

bool LangLibraryBinding::ResolveEntryPoints() {
  // Every lookup runs, so the library is judged on all of them at once.
  bool resolved = true;
  auto resolve = [this, &resolved](const char* name, auto& target) {
    // The lookup stands before && so that a failed earlier lookup does not short-circuit the later
    // ones.
    resolved = ResolveEntryPoint(handle_, name, target) && resolved;
  };
  resolve("DLL_DlphGetSendBuffer1", entry_.getSendBuffer1);
  resolve("DLL_DlphGetSendBuffer2", entry_.getSendBuffer2);
  resolve("DLL_DlphGetReceiveBuffer", entry_.getReceiveBuffer);
  // Slot i receives kRequestNames[i], and Ask indexes by the LangRequest value, so that table must
  // follow LangRequest order.
  for (int i = 0; i < kRequestCount; ++i) resolve(kRequestNames[i], entry_.requests[i]);
  resolve("DLL_SetDirectory", entry_.setDirectory);
  resolve("DLL_SetLanguage", entry_.setLanguage);
  resolve("DLL_GetLangString", entry_.getLangString);
  resolve("DLL_GetNumOfLanguages", entry_.getNumOfLanguages);
  resolve("DLL_GetLanguageName", entry_.getLanguageName);
  resolve("DLL_GetLanguageAuthor", entry_.getLanguageAuthor);
  resolve("DLL_GetLanguageFile", entry_.getLanguageFile);
  return resolved;
}

bool LangLibraryBinding::TakeBuffers() {
  sendBuffer1_ = entry_.getSendBuffer1();
  char* sendBuffer2 = entry_.getSendBuffer2();
  receiveBuffer_ = entry_.getReceiveBuffer();
  // A library without its buffers is as unusable as one without an entry.
  if (sendBuffer1_ == nullptr || sendBuffer2 == nullptr || receiveBuffer_ == nullptr) return false;
  for (char* buffer : {sendBuffer1_, sendBuffer2, receiveBuffer_}) std::memset(buffer, 0, kBufferSize);
  return true;
}

void LangLibraryBinding::Unbind() {
  CloseProgramLibrary(handle_);
  entry_ = EntryPoints();
  sendBuffer1_ = nullptr;
  receiveBuffer_ = nullptr;
}

std::string LangLibraryBinding::Ask(LangRequest request, std::string_view text) const {
  if (!IsBound()) return {};
  // The request is cut to one byte under the buffer size so that the terminator written after the
  // copy stays inside send buffer 1.
  const auto fitting = Utf8Prefix(text, kBufferSize - 1);
  std::memcpy(sendBuffer1_, fitting.data(), fitting.size());
  sendBuffer1_[fitting.size()] = '\0';
  entry_.requests[static_cast<int>(request)](sendBuffer1_);
  // strnlen bounds the read, so an answer without a terminator yields at most kBufferSize
  // characters.
  return std::string(receiveBuffer_, strnlen(receiveBuffer_, kBufferSize));
}

void LangLibraryBinding::SetDirectory(std::string_view directory) {
  if (IsBound()) entry_.setDirectory(std::string(directory).c_str());
}

void LangLibraryBinding::SetLanguage(int index) {
  if (IsBound()) entry_.setLanguage(index);
}

std::string LangLibraryBinding::LangString(std::string_view key) const {
  return IsBound() ? TextOf(entry_.getLangString(std::string(key).c_str())) : std::string();
}

// A negative count from the library is reported as 0.
int LangLibraryBinding::LanguageCount() const { return IsBound() ? std::max(0, entry_.getNumOfLanguages()) : 0; }

std::string LangLibraryBinding::IndexedText(IndexTextFn fn, int index) const {
  return IsBound() ? TextOf(fn(index)) : std::string();
}

std::string LangLibraryBinding::LanguageName(int index) const { return IndexedText(entry_.getLanguageName, index); }

std::string LangLibraryBinding::LanguageAuthor(int index) const {
  return IndexedText(entry_.getLanguageAuthor, index);
}

std::string LangLibraryBinding::LanguageFile(int index) const { return IndexedText(entry_.getLanguageFile, index); }

}  // namespace tarimetar
