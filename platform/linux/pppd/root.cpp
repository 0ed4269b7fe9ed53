#include "platform/linux/pppd/root.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tarimetar {

PppdRoot::PppdRoot(std::string root) : root_(std::move(root)) {
  while (!root_.empty() && root_.back() == '/') root_.pop_back();
}

PppdRoot PppdRoot::FromEnvironment() {
  const char* root = std::getenv("TARIMETAR_SYSROOT");
  return PppdRoot(root == nullptr ? std::string() : std::string(root));
}

std::filesystem::path PppdRoot::Path(std::string_view systemPath) const {
  std::string path(systemPath);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return std::filesystem::path(root_ + path);
}

std::optional<std::string> PppdRoot::ReadFile(std::string_view systemPath) const {
  const std::filesystem::path path = Path(systemPath);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[4096];
  while (text.size() < kMaxFileBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
  return text;
}

bool PppdRoot::Exists(std::string_view systemPath) const {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(Path(systemPath), error));
}

bool PppdRoot::IsDirectory(std::string_view systemPath) const {
  std::error_code error;
  return std::filesystem::is_directory(Path(systemPath), error);
}

}  // namespace tarimetar
