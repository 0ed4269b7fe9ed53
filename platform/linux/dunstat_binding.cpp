#include "platform/linux/dunstat_binding.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "dunstat/dunstat.h"

namespace tarimetar {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(dlsym(handle, name));
  return target != nullptr;
}

}  // namespace

StatisticsLibraryBinding::StatisticsLibraryBinding(Messages& messages, std::string programDirectory)
    : messages_(messages), programDirectory_(std::move(programDirectory)) {
  if (!programDirectory_.empty() && programDirectory_.back() != '/') programDirectory_ += '/';
}

StatisticsLibraryBinding::~StatisticsLibraryBinding() { UnbindStatisticsLibrary(); }

void StatisticsLibraryBinding::BindStatisticsLibrary() {
  UnbindStatisticsLibrary();
  // Only by absolute path: never the library search path or the current
  // directory.
  if (programDirectory_.empty() || programDirectory_.front() != '/') return;
  const std::string path = programDirectory_ + TM_DUNSTAT_LIBRARY_FILE;
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) return;
  if (!ResolveEntryPoints()) {
    messages_.Beep();
    UnbindStatisticsLibrary();
  }
}

bool StatisticsLibraryBinding::ResolveEntryPoints() {
  // Every lookup runs, so the library is judged on all seven at once.
  const bool resolved[] = {
      Resolve(handle_, "DLL_StartStatistics", entry_.startStatistics),
      Resolve(handle_, "DLL_GetDevice", entry_.getDevice),
      Resolve(handle_, "DLL_GetIP", entry_.getIp),
      Resolve(handle_, "DLL_GetSpeed", entry_.getSpeed),
      Resolve(handle_, "DLL_GetTotalReceived", entry_.getTotalReceived),
      Resolve(handle_, "DLL_GetTotalSent", entry_.getTotalSent),
      Resolve(handle_, "DLL_GetTransfer", entry_.getTransfer),
  };
  return std::all_of(std::begin(resolved), std::end(resolved), [](bool ok) { return ok; });
}

void StatisticsLibraryBinding::UnbindStatisticsLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
  entry_ = EntryPoints();
}

void StatisticsLibraryBinding::StartStatistics() {
  if (IsBound()) entry_.startStatistics();
}

std::string StatisticsLibraryBinding::IP() {
  const char* address = IsBound() ? entry_.getIp() : nullptr;
  return address != nullptr ? std::string(address) : std::string(kNoAddress);
}

std::int32_t StatisticsLibraryBinding::Speed() { return IsBound() ? entry_.getSpeed() : 0; }

std::uint32_t StatisticsLibraryBinding::TotalReceived() {
  return IsBound() ? static_cast<std::uint32_t>(entry_.getTotalReceived()) : 0;
}

std::uint32_t StatisticsLibraryBinding::TotalSent() {
  return IsBound() ? static_cast<std::uint32_t>(entry_.getTotalSent()) : 0;
}

TransferRates StatisticsLibraryBinding::Transfer() {
  const std::uint32_t* pair = IsBound() ? entry_.getTransfer() : nullptr;
  if (pair == nullptr) return {};
  return {pair[0], pair[1]};
}

}  // namespace tarimetar
