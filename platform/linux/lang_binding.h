#pragma once

#include <string>
#include <string_view>

// The one binding of the language library liblang.so, shared by the counter
// and the statistics viewer: bound from the program directory by absolute
// path, with all seventeen entry points and its three buffers, or not at
// all. Unbound, every text is empty and the count 0.
namespace tarimetar {

enum class LangBindResult { Bound, Missing, Incomplete };

// A request of the buffer entry points: the request text goes into send
// buffer 1, the answer comes back in the receive buffer.
enum class LangRequest {
  SetDirectory,
  SetLanguage,
  LangString,
  LanguageName,
  LanguageCount,
  LanguageAuthor,
  LanguageFile,
};

class LangLibraryBinding {
 public:
  LangLibraryBinding() = default;
  ~LangLibraryBinding() { Unbind(); }
  LangLibraryBinding(const LangLibraryBinding&) = delete;
  LangLibraryBinding& operator=(const LangLibraryBinding&) = delete;

  // Binds programDirectory + "liblang.so". Missing: no library there (or a
  // directory that is not absolute); Incomplete: it lacks an entry point or
  // a buffer, and is released again.
  LangBindResult Bind(const std::string& programDirectory);
  void Unbind();
  bool IsBound() const { return handle_ != nullptr; }

  // Through the buffers; the request is cut at a UTF-8 character boundary
  // to fit.
  std::string Ask(LangRequest request, std::string_view text) const;

  // Through the plain entry points.
  void SetDirectory(std::string_view directory);
  void SetLanguage(int index);
  std::string LangString(std::string_view key) const;
  int LanguageCount() const;
  std::string LanguageName(int index) const;
  std::string LanguageAuthor(int index) const;
  std::string LanguageFile(int index) const;

 private:
  using BufferFn = char* (*)();
  using RequestFn = void (*)(char*);
  using IndexTextFn = const char* (*)(int);
  static constexpr int kRequestCount = 7;

  struct EntryPoints {
    BufferFn getSendBuffer1 = nullptr;
    BufferFn getSendBuffer2 = nullptr;
    BufferFn getReceiveBuffer = nullptr;
    RequestFn requests[kRequestCount] = {};  // in LangRequest order
    void (*setDirectory)(const char*) = nullptr;
    void (*setLanguage)(int) = nullptr;
    const char* (*getLangString)(const char*) = nullptr;
    int (*getNumOfLanguages)() = nullptr;
    IndexTextFn getLanguageName = nullptr;
    IndexTextFn getLanguageAuthor = nullptr;
    IndexTextFn getLanguageFile = nullptr;
  };

  bool ResolveEntryPoints();
  bool TakeBuffers();
  std::string IndexedText(IndexTextFn fn, int index) const;

  void* handle_ = nullptr;
  EntryPoints entry_;
  char* sendBuffer1_ = nullptr;
  char* receiveBuffer_ = nullptr;
};

}  // namespace tarimetar
