/*
 * Loads libdunstat.so from the program directory and keeps its seven functions in entry_. Every
 * query checks IsBound before it calls into the library and returns a fixed fallback otherwise.
 * Unbinding closes the handle and clears entry_, and binding always unbinds first.
 */
#include "platform/linux/dunstat_binding.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "libs/dunstat/dunstat.h"
#include "platform/linux/program_library.h"

namespace tarimetar {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

}  // namespace

StatisticsLibraryBinding::StatisticsLibraryBinding(Messages& messages, std::string programDirectory)
    : messages_(messages), programDirectory_(std::move(programDirectory)) {
  // The trailing '/' lets the library's file name be appended directly.
  if (!programDirectory_.empty() && programDirectory_.back() != '/') programDirectory_ += '/';
}

StatisticsLibraryBinding::~StatisticsLibraryBinding() { UnbindStatisticsLibrary(); }

void StatisticsLibraryBinding::BindStatisticsLibrary() {
  // Unbinding first releases any earlier handle, so binding twice does not hold two.
  UnbindStatisticsLibrary();
  handle_ = OpenProgramLibrary(programDirectory_, TM_DUNSTAT_LIBRARY_FILE);
  if (handle_ == nullptr) return;
  if (!ResolveEntryPoints()) {
    messages_.Beep();
    UnbindStatisticsLibrary();
  }
}

bool StatisticsLibraryBinding::ResolveEntryPoints() {
  // Every lookup runs, so the library is judged on all seven at once.
  const bool resolved[] = {
      ResolveEntryPoint(handle_, "DLL_StartStatistics", entry_.startStatistics),
      ResolveEntryPoint(handle_, "DLL_GetDevice", entry_.getDevice),
      ResolveEntryPoint(handle_, "DLL_GetIP", entry_.getIp),
      ResolveEntryPoint(handle_, "DLL_GetSpeed", entry_.getSpeed),
      ResolveEntryPoint(handle_, "DLL_GetTotalReceived", entry_.getTotalReceived),
      ResolveEntryPoint(handle_, "DLL_GetTotalSent", entry_.getTotalSent),
      ResolveEntryPoint(handle_, "DLL_GetTransfer", entry_.getTransfer),
  };
  // Braced initializers are evaluated left to right, so all seven lookups run before their results
  // are combined.
  return std::all_of(std::begin(resolved), std::end(resolved), [](bool ok) { return ok; });
}

void StatisticsLibraryBinding::UnbindStatisticsLibrary() {
  CloseProgramLibrary(handle_);
  // Resetting every pointer keeps no function from the closed library.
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
  // The library's signed count is reinterpreted as unsigned, so -1 reads as 4294967295.
  return IsBound() ? static_cast<std::uint32_t>(entry_.getTotalReceived()) : 0;
}

std::uint32_t StatisticsLibraryBinding::TotalSent() {
  return IsBound() ? static_cast<std::uint32_t>(entry_.getTotalSent()) : 0;
}

TransferRates StatisticsLibraryBinding::Transfer() {
  const std::uint32_t* pair = IsBound() ? entry_.getTransfer() : nullptr;
  if (pair == nullptr) return {};
  // The library returns two consecutive values; a null pointer gives default rates.
  return {pair[0], pair[1]};
}

}  // namespace tarimetar
