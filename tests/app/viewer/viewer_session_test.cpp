/*
 * Tests the viewer session against a generated log written into a temporary directory. The session
 * loads it only when a test calls Open, and most tests start there. The tests check the state
 * before any load, that failed opens change nothing, the defaults a load sets and sets again on a
 * reopen, and the style and button rules for each statistics kind. They also check which controls
 * rebuild the chart, how a period change reaches the container, the chart and the table, and how
 * the transfer file name, start language and program title are chosen.
 */
#include "app/viewer/viewer_session.h"
#include "app/viewer/viewer_settings.h"

#include <gtest/gtest.h>

#include "platform/fakes/fakes.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FakeViewerLanguage;
using testing::FakeViewerSurface;

class ViewerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteLog(dir_.Path(), testing::GenerateLog(2016, 3, 12));
  }
  std::string Log() const { return LogFilePath(dir_.Path()); }
  // An assertion failing in this helper returns only from the helper, so the test itself carries
  // on after a failed open.
  void Open() { ASSERT_TRUE(session_.OpenLogFile(Log())); }

  testing::TempDir dir_;
  FakeViewerLanguage language_;
  MemorySettingsStore store_;
  FakeViewerSurface surface_;
  ViewerSession session_{language_, store_, surface_};
};

TEST_F(ViewerSessionTest, StartsEmptyAndBuildsNothingUntilALogLoads) {
  // Before any load, RefreshChart still renders, but nothing is built: chartBuilds stays 0.
  session_.RefreshChart();
  const ViewerViewState& state = surface_.last;
  EXPECT_FALSE(state.loaded);
  EXPECT_FALSE(state.mainChartShown);
  EXPECT_FALSE(state.pieChartShown);
  EXPECT_EQ(state.chartBuilds, 0);
  EXPECT_EQ(state.style, ChartStyle::Side);
  EXPECT_TRUE(state.pieEnabled);
  EXPECT_FALSE(state.areaEnabled);
}

TEST_F(ViewerSessionTest, AFailedOpenLeavesEverythingAsItWas) {
  Open();
  session_.SelectKind(2);
  const ViewerViewState before = surface_.last;
  const int fills = surface_.tableFills;

  // Three opens that fail: a missing file, 51 bytes that are not whole records, and an empty path.
  // None of them may move the kind set before, rebuild the chart or refill the table.
  testing::WriteBytes(dir_.File("short.dat"), std::string(51, 'x'));  // not whole records
  for (const std::string& path : {dir_.File("missing.dat"), dir_.File("short.dat"), std::string()}) {
    EXPECT_FALSE(session_.OpenLogFile(path)) << path;
  }
  EXPECT_EQ(surface_.last.kind, before.kind);
  EXPECT_EQ(surface_.last.chartBuilds, before.chartBuilds);
  EXPECT_EQ(surface_.tableFills, fills);
  EXPECT_EQ(session_.Statistics().GetKind(), 2);
}

TEST_F(ViewerSessionTest, OpeningALogShowsTheWholeLogByConnectionTypeAsSideBySideBars) {
  Open();
  const ViewerViewState& state = surface_.last;
  EXPECT_TRUE(state.loaded);
  // One load means one period setup, one table reset and one fill. The container takes the period
  // the surface chose in SetupPeriod.
  EXPECT_EQ(surface_.setups, 1);
  EXPECT_EQ(surface_.tableResets, 1);
  EXPECT_EQ(surface_.tableFills, 1);
  EXPECT_EQ(session_.Container().PeriodStart(), surface_.start);
  EXPECT_EQ(session_.Container().PeriodEnd(), surface_.end);
  EXPECT_EQ(state.kind, 0);
  EXPECT_EQ(state.quantity, 0);
  EXPECT_EQ(state.style, ChartStyle::Side);
  EXPECT_TRUE(state.threeD);
  EXPECT_TRUE(state.mainChartShown);
  EXPECT_FALSE(state.pieChartShown);
  // One of the four type names has a letter outside ASCII, and it must arrive as UTF-8 text.
  ASSERT_EQ(state.connectionTypes.size(), 4u);
  bool decoded = false;
  for (const ConnectionTypeItem& item : state.connectionTypes) {
    EXPECT_TRUE(item.checked);
    decoded = decoded || item.name == "Iskon Noćna";
  }
  EXPECT_TRUE(decoded) << "type names are shown as UTF-8";
  EXPECT_EQ(session_.Statistics().SelectedNames().size(), 4u);
  ASSERT_EQ(session_.Statistics().BarSeries().size(), 1u);
  EXPECT_EQ(session_.Statistics().BarSeries()[0]->points.size(), 4u);
}

TEST_F(ViewerSessionTest, ReopeningResetsTheChartControls) {
  Open();
  session_.SelectKind(3);
  session_.ChooseStyle(ChartStyle::Line);
  session_.SelectQuantity(5);
  session_.Set3D(false);
  // The second load sets kind, quantity, style and the 3D view back to their load defaults;
  // tableResets counts both loads.
  Open();
  const ViewerViewState& state = surface_.last;
  EXPECT_EQ(state.kind, 0);
  EXPECT_EQ(state.quantity, 0);
  EXPECT_EQ(state.style, ChartStyle::Side);
  EXPECT_TRUE(state.threeD);
  EXPECT_EQ(surface_.tableResets, 2);
}

// Style changes: what each command leaves behind, starting from a kind and
// a style reached through the commands.
struct StyleCase {
  // Only describes the case; the test names use the index, since gtest names allow only letters,
  // digits and underscores.
  const char* what;
  int kind;
  ChartStyle before;
  int newKind;  // -1: no kind change
  // Empty means no style is chosen after the kind change.
  std::optional<ChartStyle> chosen;
  ChartStyle after;
};

class StyleSwitching : public ViewerSessionTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleSwitching, FollowsTheKindRules) {
  const StyleCase& c = GetParam();
  Open();
  session_.SelectKind(c.kind);
  session_.ChooseStyle(c.before);
  ASSERT_EQ(surface_.last.style, c.before) << "set-up";
  // The kind changes before the style is chosen, so a choice is judged against the new kind.
  if (c.newKind >= 0) session_.SelectKind(c.newKind);
  if (c.chosen) session_.ChooseStyle(*c.chosen);
  EXPECT_EQ(surface_.last.style, c.after);
  EXPECT_EQ(session_.Statistics().GetChartStyle(), static_cast<int>(c.after));
  // The bar checks are on exactly when the style's ChartStyle value is at most 4. A pie shows only
  // the pie chart; any other style shows only the main chart.
  EXPECT_EQ(surface_.last.barsChecked(), static_cast<int>(c.after) <= 4) << "checks follow the style";
  EXPECT_EQ(surface_.last.pieChartShown, c.after == ChartStyle::Pie);
  EXPECT_EQ(surface_.last.mainChartShown, c.after != ChartStyle::Pie);
}

// Switching to kind 0 from pie, side or line gives Behind, while area and stacked stay over other
// time kinds. A style the kind does not offer leaves the style as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleSwitching,
    ::testing::Values(
        StyleCase{"pie, then by type again", 0, ChartStyle::Pie, 0, {}, ChartStyle::Behind},
        StyleCase{"pie, then by day", 0, ChartStyle::Pie, 2, {}, ChartStyle::Behind},
        StyleCase{"by type side, then by type", 0, ChartStyle::Side, 0, {}, ChartStyle::Behind},
        StyleCase{"area stays over other time kinds", 2, ChartStyle::Area, 3, {}, ChartStyle::Area},
        StyleCase{"stacked stays", 1, ChartStyle::Stacked, 2, {}, ChartStyle::Stacked},
        StyleCase{"line, then by type", 3, ChartStyle::Line, 0, {}, ChartStyle::Behind},
        StyleCase{"area is not offered by type", 0, ChartStyle::Side, -1, ChartStyle::Area,
                  ChartStyle::Side},
        StyleCase{"stacked is not offered by type", 0, ChartStyle::Side, -1,
                  ChartStyle::Stacked100, ChartStyle::Side},
        StyleCase{"pie is not offered by hour", 3, ChartStyle::Side, -1, ChartStyle::Pie,
                  ChartStyle::Side},
        StyleCase{"pie by type", 0, ChartStyle::Side, -1, ChartStyle::Pie, ChartStyle::Pie},
        StyleCase{"stacked 100 % by day of week", 1, ChartStyle::Side, -1,
                  ChartStyle::Stacked100, ChartStyle::Stacked100}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST_F(ViewerSessionTest, ChartButtonsFollowTheKind) {
  Open();
  for (int kind = 0; kind < kStatKindCount; ++kind) {
    session_.SelectKind(kind);
    const ViewerViewState& s = surface_.last;
    // Kind 0, by type, enables only the pie; every other kind enables area, line, behind and
    // stacked, and disables the pie.
    const bool overTime = kind != 0;
    EXPECT_EQ(s.areaEnabled, overTime) << kind;
    EXPECT_EQ(s.lineEnabled, overTime) << kind;
    EXPECT_EQ(s.behindEnabled, overTime) << kind;
    EXPECT_EQ(s.stackedEnabled, overTime) << kind;
    EXPECT_EQ(s.pieEnabled, !overTime) << kind;
    EXPECT_EQ(session_.Statistics().GetKind(), kind);
  }
  // Kinds outside the range are ignored, so the last valid kind from the loop, 3, stays.
  session_.SelectKind(4);  // no such kind
  session_.SelectKind(-1);
  EXPECT_EQ(surface_.last.kind, 3);
}

TEST_F(ViewerSessionTest, ControlsRebuildTheChartButThe3DViewOnlyTurns) {
  Open();
  const int builds = surface_.last.chartBuilds;
  // Turning the 3D view re-renders without a rebuild, while hiding labels rebuilds once and hides
  // the marks on the bar series.
  session_.Set3D(false);
  EXPECT_FALSE(surface_.last.threeD);
  EXPECT_EQ(surface_.last.chartBuilds, builds);

  session_.SetShowLabels(false);
  EXPECT_EQ(surface_.last.chartBuilds, builds + 1);
  EXPECT_FALSE(session_.Statistics().BarSeries()[0]->marksVisible);

  session_.SelectQuantity(3);
  EXPECT_EQ(session_.Statistics().GetQuantity(), 3);
  // A quantity out of range is ignored, so 3 stays.
  session_.SelectQuantity(8);  // no such quantity
  EXPECT_EQ(surface_.last.quantity, 3);

  // Unchecking type 1 leaves three selected types and three bars; index 9 is ignored.
  session_.SetConnectionTypeChecked(1, false);
  session_.SetConnectionTypeChecked(9, false);  // no such type
  EXPECT_EQ(session_.Statistics().SelectedNames().size(), 3u);
  EXPECT_EQ(session_.Statistics().BarSeries()[0]->points.size(), 3u);
}

TEST_F(ViewerSessionTest, APeriodChangeReachesContainerChartAndTable) {
  Open();
  const int fills = surface_.tableFills;
  const int builds = surface_.last.chartBuilds;
  surface_.start = EncodeDate(2017, 3, 1);
  surface_.end = EncodeDate(2017, 4, 1);
  // The container takes the period, while the statistics take the picker days: a picker start at
  // start + 0.75 is cut to start, and the picker end is used as it is.
  surface_.pickerStart = surface_.start + 0.75;  // the chart takes whole picker days
  surface_.pickerEnd = EncodeDate(2017, 3, 31);
  session_.PeriodChanged();
  EXPECT_EQ(session_.Container().PeriodStart(), surface_.start);
  EXPECT_EQ(session_.Container().PeriodEnd(), surface_.end);
  EXPECT_EQ(session_.Statistics().PeriodStart(), surface_.start);
  EXPECT_EQ(session_.Statistics().PeriodEnd(), *surface_.pickerEnd);
  EXPECT_EQ(surface_.tableFills, fills + 1);
  EXPECT_EQ(surface_.last.chartBuilds, builds + 1);
}

TEST(ViewerTransferFile, ReplacesTheLastThreeCharacters) {
  // The rest of the path keeps its case. A name shorter than three characters is replaced whole,
  // so "ab" becomes "stt".
  EXPECT_EQ(TransferFileFor("/data/veza.dat"), "/data/veza.stt");
  EXPECT_EQ(TransferFileFor("/data/VEZA.DAT"), "/data/VEZA.stt");
  EXPECT_EQ(TransferFileFor("ab"), "stt");
}

// The start language.
struct LanguageCase {
  const char* what;
  // Empty means nothing is stored under that key.
  std::optional<std::string> storedDir;
  std::optional<std::string> storedFile;
  bool croatianSystem;
  std::vector<int> selections;
  std::string storedAfter;  // StatLanguageFile afterwards ("" = none)
};

class StartLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(StartLanguage, SelectsAndStoresAKnownLanguage) {
  const LanguageCase& c = GetParam();
  FakeViewerLanguage language;
  // The third entry is the second's file in other letter case, so one name can match two entries.
  language.languages = {{"Hrvatski", "a", "/opt/tm/Lng/croatian.lng", {}},
                        {"English", "b", "/opt/tm/Lng/english.lng", {}},
                        {"English (copy)", "c", "/opt/tm/Lng/ENGLISH.LNG", {}}};
  MemorySettingsStore store;
  if (c.storedDir) store.Write(kStatLanguageDir, StoredValue::Text(*c.storedDir));
  if (c.storedFile) store.Write(kStatLanguageFile, StoredValue::Text(*c.storedFile));
  FakeViewerSurface surface;
  ViewerSession session(language, store, surface);
  // The program directory; the language directory is taken as this plus "Lng/".
  session.ApplyStartLanguage("/opt/tm/", c.croatianSystem);
  EXPECT_EQ(language.selections, c.selections);
  const auto file = store.Read(kStatLanguageFile);
  EXPECT_EQ(file ? file->text : "", c.storedAfter);
}

// A stored file matching an entry in another letter case selects it and is kept as written. An
// unknown stored file, or one stored without a directory, selects nothing and stays stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguage,
    ::testing::Values(
        LanguageCase{"first start, Croatian system", {}, {}, true, {0}, "/opt/tm/Lng/croatian.lng"},
        LanguageCase{"first start, other system, every match taken", {}, {}, false, {1, 2},
                     "/opt/tm/Lng/english.lng"},
        LanguageCase{"stored file in other letter case", "/opt/tm/Lng/", "/OPT/TM/LNG/CROATIAN.lng",
                     false, {0}, "/OPT/TM/LNG/CROATIAN.lng"},
        LanguageCase{"stored file unknown", "/x/", "/x/klingon.lng", true, {}, "/x/klingon.lng"},
        LanguageCase{"stored file without directory", "", "/opt/tm/Lng/croatian.lng", false, {},
                     "/opt/tm/Lng/croatian.lng"}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(StartLanguageDirectory, FirstStartUsesTheProgramsLanguageDirectory) {
  FakeViewerLanguage language;
  language.languages = {{"Hrvatski", "a", "/opt/tm/Lng/croatian.lng", {}}};
  MemorySettingsStore store;
  FakeViewerSurface surface;
  // On a first start the language directory is set and stored as the program directory plus
  // "Lng/".
  ViewerSession(language, store, surface).ApplyStartLanguage("/opt/tm/", true);
  EXPECT_EQ(language.directory, "/opt/tm/Lng/");
  EXPECT_EQ(store.Read(kStatLanguageDir)->text, "/opt/tm/Lng/");
}

TEST(ViewerTitleTest, ProductNameChoosesTitleAndCaption) {
  struct Case {
    std::optional<std::string> programName;
    std::string title;
    std::optional<std::string> caption;
  };
  // No name, "1" or "3" give the local title and "2" gives the other one; "3" also leaves the
  // caption empty.
  for (const Case& c : {Case{{}, "Tarimetar - Statistika", "Tarimetar - Statistika"},
                        Case{"1", "Tarimetar - Statistika", "Tarimetar - Statistika"},
                        Case{"2", "Dialwise - Statistics", "Dialwise - Statistics"},
                        Case{"3", "Tarimetar - Statistika", std::nullopt}}) {
    FakeViewerLanguage language;
    language.languages = {{"x", "", "x.lng", {}}};
    if (c.programName) language.languages[0].texts["IDS_PROGRAM_NAME"] = *c.programName;
    // Selection is set directly, bypassing SetLanguage, so GetLangString reads this entry and no
    // selection is recorded.
    language.selected = 0;
    const ViewerTitle title = ProgramTitle(language);
    EXPECT_EQ(title.titleText, c.title);
    EXPECT_EQ(title.caption, c.caption);
  }
}

}  // namespace
}  // namespace tarimetar
