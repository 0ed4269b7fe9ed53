/*
 * Tests the indicator texts: the tray icon chosen from a percentage, text cut by characters rather
 * than bytes, the product names chosen by a language text, and the panels, caption, title and tray
 * tip that Indicators writes to a CounterView while idle and while counting. The fixture gives the
 * tariff two connection types, with CurrentType 1 naming HiNet, and one set of counting figures in
 * TickDisplay. The texts stay empty unless a test sets them, so the built-in wording is checked
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/indicators.h"
#include "domain/tariff.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

TEST(TrayIconTest, TwelveIconsOverThePercentRange) {
  struct Case {
    int percent;
    const char* icon;
  };
  // The cases mark the edges of twelve bands of about 8.3 percent each, with the icon number
  // rising by 5 per band. For example, 34 falls in the fifth band, TIMER20, and 92 and above reach
  // TIMER55.
  for (const Case& c : {Case{0, "TIMER00"}, Case{8, "TIMER00"}, Case{9, "TIMER05"},
                        Case{16, "TIMER05"}, Case{17, "TIMER10"}, Case{25, "TIMER15"},
                        Case{33, "TIMER15"}, Case{34, "TIMER20"}, Case{50, "TIMER30"},
                        Case{91, "TIMER50"}, Case{92, "TIMER55"}, Case{99, "TIMER55"}}) {
    EXPECT_EQ(TrayIconForPercent(c.percent), c.icon) << c.percent;
  }
}

// The tip holds 63 characters, however many bytes they take.
TEST(CutTextTest, CountsCharactersNotBytes) {
  // The inputs mix ASCII with the two-byte letter đ, so byte and character counts disagree. x62
  // plus đ is 63 characters in 64 bytes and is kept whole; any 64th character is dropped, never
  // half a letter.
  const std::string x61(61, 'x');
  const std::string x62(62, 'x');
  struct Case {
    std::string text;
    std::string expected;
  };
  for (const Case& c : {Case{"short", "short"}, Case{"", ""},
                        Case{std::string(63, 'x'), std::string(63, 'x')},
                        Case{std::string(64, 'x'), std::string(63, 'x')},
                        Case{x62 + "đ", x62 + "đ"},        // 63 characters in 64 bytes
                        Case{x62 + "đx", x62 + "đ"},
                        Case{x61 + "đđ9", x61 + "đđ"},
                        Case{"đ" + x61 + "5", "đ" + x61 + "5"},  // the last digit stays
                        Case{"đ" + x62 + "5", "đ" + x62}}) {
    EXPECT_EQ(CutText(c.text, 63), c.expected) << c.text;
  }
}

TEST(ProductNameTest, FollowsProgramNameText) {
  struct Case {
    const char* programName;  // nullptr: no language text
    const char* caption;
    const char* tray;
  };
  // With no text, or with 1, both names are Tarimetar, and 2 makes both Dialwise. 3 splits them:
  // the caption keeps Tarimetar while the tray uses Dialwise.
  for (const Case& c : {Case{nullptr, "Tarimetar", "Tarimetar"}, Case{"1", "Tarimetar", "Tarimetar"},
                        Case{"2", "Dialwise", "Dialwise"}, Case{"3", "Tarimetar", "Dialwise"}}) {
    MapTextSource texts;
    if (c.programName != nullptr) texts.Set("IDS_PROGRAM_NAME", c.programName);
    EXPECT_EQ(ProductName(texts), c.caption);
    EXPECT_EQ(TrayProductName(texts), c.tray);
  }
}

class IndicatorsTest : public ::testing::Test {
 protected:
  IndicatorsTest() {
    tariff.ConnectionTypes = {"HiNet", "Iskon"};
    tariff.CurrentType = 1;
  }

  RecordingViewObserver observer;
  CounterView view = ObservedView(observer);
  MapTextSource texts;
  Tariff tariff;
  Indicators indicators{view, texts, tariff};
  TickDisplay values{"3", "0.75", 45, 12, "00:02:25", false};
};

// Only with secondChannel set does the connection panel show both percentages, 45 and 12.
TEST_F(IndicatorsTest, CountingTextsWithOneAndTwoChannels) {
  indicators.ShowCounting(values);
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 3");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena:  0.75");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "45%");
  EXPECT_EQ(view.State().caption, "00:02:25");
  EXPECT_EQ(view.State().applicationTitle, "3 imp  0.75 Kn  45%  00:02:25");

  values.secondChannel = true;
  indicators.ShowCounting(values);
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "45% 12%");
}

// Each label takes its language text when one is set and falls back to the built-in wording
// otherwise.
TEST_F(IndicatorsTest, CountingTextsUseLanguage) {
  texts.Set("IDS_ONLINE_IMPULSE", "Impulses:");
  texts.Set("IDS_SHORT_IMPULSE", "i");
  texts.Set("IDS_SHORT_VALUTE", "HRK");
  indicators.ShowCounting(values);
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulses: 3");
  EXPECT_EQ(view.State().applicationTitle, "3 i  0.75 HRK  45%  00:02:25");
}

// The address panel's second field, filled beforehand, is cleared along with the rate and total
// panels.
TEST_F(IndicatorsTest, IdleTextsOfEveryLine) {
  view.SetPanelText(DisplayLine::Address, 1, "128000");
  indicators.ShowIdleTexts();
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 0");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena: 0.00");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "");
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 0), "DL: 0.00 KB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 1), "UL: 0.00 KB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 0.00 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 1), "UL: 0.00 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 0), "0.0.0.0");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 1), "");
}

// Unlike ShowIdleTexts, this keeps the totals line as it was while still zeroing the rates.
TEST_F(IndicatorsTest, IdleAfterConnectionKeepsTransferTotals) {
  view.SetPanelText(DisplayLine::Totals, 0, "DL: 120 KB");
  indicators.ShowIdleTextsKeepingTotals();
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 120 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 0), "DL: 0.00 KB/s");
}

// CurrentType 1 names the first type, HiNet, in the tip. With 0 no type is named, and the tip
// shows only the product name, switched here by the language text, and the version.
TEST_F(IndicatorsTest, IdleTrayTipNamesTheSelectedType) {
  indicators.UpdateTrayIdle();
  EXPECT_EQ(view.State().trayIcon, "GLAVNA");
  EXPECT_EQ(view.State().trayTip, "Tarimetar 3.6, HiNet");

  tariff.CurrentType = 0;
  texts.Set("IDS_PROGRAM_NAME", "2");
  indicators.UpdateTrayIdle();
  EXPECT_EQ(view.State().trayTip, "Dialwise 3.6");
}

// The icon follows 45 percent into its band, TIMER25. The second argument ends the tip, and the
// third, already spaced, is inserted after the percentage only when it is not empty.
TEST_F(IndicatorsTest, CountingTrayTipComposition) {
  indicators.UpdateTrayCounting(values, "56000", "");
  EXPECT_EQ(view.State().trayIcon, "TIMER25");
  EXPECT_EQ(view.State().trayTip, "HiNet, 0.75 Kn,  3 imp, 45%, 00:02:25, 56000");

  indicators.UpdateTrayCounting(values, "128000", " 12");
  EXPECT_EQ(view.State().trayTip, "HiNet, 0.75 Kn,  3 imp, 45%,  12, 00:02:25, 128000");
}

// The long type name, larger cost and elapsed text push the tip past its limit, so the cut falls
// inside the elapsed time.
TEST_F(IndicatorsTest, LongTrayTipIsCutAfterSixtyThreeCharacters) {
  tariff.ConnectionTypes = {"Međugradska veza (vikend)"};
  values.totalCost = "123.45";
  values.elapsed = "12 dana đđ 05:00:00";
  indicators.UpdateTrayCounting(values, "56000", "");
  // 63 characters in 66 bytes.
  EXPECT_EQ(view.State().trayTip,
            "Međugradska veza (vikend), 123.45 Kn,  3 imp, 45%, 12 dana đđ 0");
}

}  // namespace
}  // namespace tarimetar
