/*
 * FakeViewerLanguage serves texts from a vector of entries and records every selection made
 * through SetLanguage. FakeViewerSurface hands the session the period and picker dates a test
 * sets, counts setup, table and render calls, and keeps the last rendered view state. Tests read
 * and write the public fields directly between session calls.
 */
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer/viewer_language.h"
#include "app/viewer/viewer_session.h"

// In-memory language library and window surface for the viewer's session.
namespace tarimetar::testing {

struct FakeLanguageEntry {
  std::string name;
  std::string author;
  std::string file;
  std::map<std::string, std::string, std::less<>> texts;
};

class FakeViewerLanguage final : public ViewerLanguage {
 public:
  void SetDirectory(std::string_view dir) override { directory = dir; }
  void SetLanguage(int index) override {
    selected = index;
    selections.push_back(index);
  }
  std::string GetLangString(std::string_view key, std::string_view fallback) const override {
    // Any index out of range, including the starting -1, gives the fallback.
    if (selected < 0 || selected >= GetNumOfLanguages()) return std::string(fallback);
    const auto& texts = languages[static_cast<std::size_t>(selected)].texts;
    const auto found = texts.find(key);
    // A missing or empty text also gives the fallback, so an empty translation never blanks a
    // label.
    return found == texts.end() || found->second.empty() ? std::string(fallback) : found->second;
  }
  int GetNumOfLanguages() const override { return static_cast<int>(languages.size()); }
  std::string GetLanguageName(int i) const override { return Entry(i).name; }
  std::string GetLanguageAuthor(int i) const override { return Entry(i).author; }
  std::string GetLanguageFile(int i) const override { return Entry(i).file; }

  std::vector<FakeLanguageEntry> languages;
  std::string directory;
  int selected = -1;
  std::vector<int> selections;

 private:
  // An index out of range gets a static empty entry instead of an out-of-bounds read.
  const FakeLanguageEntry& Entry(int i) const {
    static const FakeLanguageEntry kNone;
    return i >= 0 && i < GetNumOfLanguages() ? languages[static_cast<std::size_t>(i)] : kNone;
  }
};

// The pickers span the whole log, the last day included, as a load sets them.
class FakeViewerSurface final : public ViewerSurface {
 public:
  void SetupPeriod(const STRConnectionCont& container) override {
    // Both ends are cut to midnight. An end at 10:00 on the last day becomes midnight of the day
    // after, so the last day is inside the period.
    start = std::trunc(container.GetFirstStart());
    end = std::trunc(container.GetLastEnd() + 1);
    ++setups;
  }
  DateTime PeriodStart() const override { return start; }
  DateTime PeriodEnd() const override { return end; }
  // Without a picker value the pickers follow the period; a test sets them to make the two differ.
  DateTime PickerStart() const override { return pickerStart ? *pickerStart : start; }
  DateTime PickerEnd() const override { return pickerEnd ? *pickerEnd : end; }
  void ResetTable() override { ++tableResets; }
  void FillTable(const STRConnectionCont&) override { ++tableFills; }
  void Render(const ViewerViewState& state) override {
    // Only the latest state is kept; earlier renders are seen only through the counters.
    last = state;
    ++renders;
  }

  DateTime start = 0;
  DateTime end = 0;
  std::optional<DateTime> pickerStart;
  std::optional<DateTime> pickerEnd;
  int setups = 0;
  int tableResets = 0;
  int tableFills = 0;
  int renders = 0;
  ViewerViewState last;
};

}  // namespace tarimetar::testing
