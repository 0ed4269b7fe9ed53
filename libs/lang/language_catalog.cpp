/*
 * Lists the language files of one directory with names and authors read from them, keeps the
 * selected language's parsed file, and answers text lookups from it.
 */
#include "libs/lang/language_catalog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

bool HasLngExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".lng";
  // A bare ".lng" is rejected. Only the name's ASCII capitals are lowered, so "FR.LNG" matches.
  if (name.size() <= kExtension.size()) return false;
  const auto tail = name.substr(name.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The *.lng regular files of dir, sorted by the bytes of their names.
std::vector<std::string> LngFileNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  // An unreadable directory or an iteration error ends the loop with the names found so far,
  // without throwing.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    if (HasLngExtension(name) && it->is_regular_file(statError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Drops the four bytes of the extension, whose presence HasLngExtension guaranteed.
std::string StemOf(const std::string& name) { return name.substr(0, name.size() - 4); }

}  // namespace

void LanguageCatalog::SetDirectory(std::string_view dir) {
  languages_.clear();
  if (dir.empty()) return;
  std::string prefix(dir);
  // Ending the prefix with a slash lets it join each file name into a path.
  if (prefix.back() != '/') prefix += '/';
  for (const auto& name : LngFileNames(prefix)) {
    LanguageEntry entry;
    entry.file = prefix + name;
    if (const auto file = LngFile::Load(entry.file)) {
      entry.name = file->Value(kLngLanguageSection, kLngNameKey);
      entry.author = file->Value(kLngLanguageSection, kLngAuthorKey);
    }
    // A file that can't be loaded, or has no name, is still listed under its file name without the
    // extension.
    if (entry.name.empty()) entry.name = StemOf(name);
    languages_.push_back(std::move(entry));
  }
}

void LanguageCatalog::SetLanguage(int index) {
  const LanguageEntry* entry = At(index);
  if (entry == nullptr) return;
  // A file that can no longer be read is a language without texts.
  selected_ = LngFile::Load(entry->file).value_or(LngFile());
}

const LanguageEntry* LanguageCatalog::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &languages_[static_cast<std::size_t>(index)];
}

std::string LanguageCatalog::Lookup(std::string_view key) const {
  if (!selected_) return {};
  if (auto text = selected_->Find(kLngTextsSection, key)) return std::move(*text);
  return selected_->Value(kLngLanguageSection, key);
}

int ParseLanguageIndex(std::string_view text) {
  int index = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  // "7" gives 7; " 7", "7a", "-3", an empty text and a number past int range all give -1.
  if (error != std::errc() || end != text.data() + text.size() || index < 0) return -1;
  return index;
}

}  // namespace tarimetar
