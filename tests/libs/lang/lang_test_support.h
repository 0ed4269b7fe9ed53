#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Temporary program directories holding a copy of a language library and
// language files. Each copy is a new file, so each test binds a library
// instance of its own with a fresh state.
namespace tarimetar::testing {

inline std::string EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set";
    return {};
  }
  return value;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramDir {
 public:
  ProgramDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tm_lang_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
  }
  ~ProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  // The directory with a trailing '/', as the programs know theirs.
  std::string Path() const { return root_.string() + "/"; }
  std::string LngDir() const { return Path() + "Lng/"; }

  // The real library built in the tree, or the one lacking an entry point.
  ProgramDir& WithLibrary() { return CopyLibrary(EnvPath("TARIMETAR_LANG_LIBRARY")); }
  ProgramDir& WithIncompleteLibrary() { return CopyLibrary(EnvPath("TARIMETAR_LANG_INCOMPLETE")); }
  // A library given by the environment variable holding its path.
  ProgramDir& WithLibraryFrom(const char* variable) { return CopyLibrary(EnvPath(variable)); }
  // The shipped language files.
  ProgramDir& WithShippedLanguages() {
    const std::filesystem::path source = EnvPath("TARIMETAR_SOURCE_DIR") + "/libs/lang/Lng";
    std::filesystem::create_directories(LngDir());
    for (const char* name : {"croatian.lng", "english.lng"}) {
      std::filesystem::copy_file(source / name, LngDir() + name);
    }
    return *this;
  }
  ProgramDir& WithLanguage(const std::string& fileName, std::string_view content) {
    WriteFile(LngDir() + fileName, content);
    return *this;
  }

 private:
  ProgramDir& CopyLibrary(const std::string& library) {
    std::filesystem::copy_file(library, root_ / "liblang.so");
    return *this;
  }

  std::filesystem::path root_;
};

}  // namespace tarimetar::testing
