/*
 * Tests the panels and gauges that each counting tick refreshes from the statistics library:
 * download and upload rates, byte totals, address and link speed. CountingFixture supplies the
 * fake library, flags, view, texts and engine. The fixture registers its TransferPanels with the
 * engine so that Tick and EndCount reach them, while some tests call UpdateTransferPanels directly
 * with counting set. RecordingGauges keeps only the last values the panels pushed.
 */
#include "domain/transfer_panels.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "counting_fixture.h"

namespace tarimetar {
namespace {

struct GaugeValues {
  std::uint32_t maximum = 0;
  std::uint32_t download = 0;
  std::uint32_t upload = 0;
  bool operator==(const GaugeValues&) const = default;
};

class RecordingGauges final : public TransferGauges {
 public:
  void SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) override {
    last = {maximum, download, upload};
  }
  // Starts at 99 so a test can tell values pushed by the panels from the initial state.
  GaugeValues last{99, 99, 99};
};

// The panels refreshed by the counting tick, over the fake library.
class TransferPanelsTest : public CountingFixture {
 protected:
  TransferPanelsTest() { engine.SetTransferPanels(&panels); }

  RecordingGauges gauges;
  // Declared after gauges because members are built in declaration order and the panels are given
  // gauges at construction.
  TransferPanels panels{statistics, flags, view, gauges, texts};
};

// Rates show bytes over 1024 to two places and totals show whole kilobytes, both rounding halves
// to even. So 128 is 0.125 and gives 0.12, 384 is 0.375 and gives 0.38, 1536 is 1.5 KB and gives
// 2, and 2560 is 2.5 KB and gives 2.
TEST(TransferTextsTest, RatesAndTotalsRoundHalvesToEven) {
  struct Case {
    std::uint32_t bytes;
    const char* rate;
    const char* kilobytes;
  };
  const Case cases[] = {
      {0, "0.00", "0"},        {128, "0.12", "0"},       // 12.5 hundredths: down
      {384, "0.38", "0"},      {512, "0.50", "0"},       // 37.5 up; half a KB: down
      {1536, "1.50", "2"},     {2560, "2.50", "2"},      // 1.5 KB up, 2.5 KB down
      {4294967295U, "4194304.00", "4194304"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RateText(c.bytes), c.rate) << c.bytes;
    EXPECT_EQ(KilobytesText(c.bytes), c.kilobytes) << c.bytes;
  }
}

TEST_F(TransferPanelsTest, EachTickShowsRatesTotalsAddressAndSpeed) {
  statistics.speed = 33600;
  statistics.rates = {5000, 1024};
  statistics.totalReceived = 1536;
  statistics.totalSent = 2560;
  statistics.ip = "10.64.64.64";
  engine.BeginCount();
  Tick();

  // 5000 / 1024 is 4.8828, shown as 4.88.
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 0), "DL: 4.88 KB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 1), "UL: 1.00 KB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 2 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 1), "UL: 2 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 0), "10.64.64.64");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 1), "33600");
  // 33600 bit/s carry 4200 bytes a second: the download gauge is full.
  EXPECT_EQ(gauges.last, (GaugeValues{4200, 4200, 1024}));
  EXPECT_EQ(flags.lastSpeed, 33600);

  // A speed of 0 keeps the last known one; the panel shows nothing.
  statistics.speed = 0;
  Tick();
  EXPECT_EQ(flags.lastSpeed, 33600);
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 1), "");
  // The gauge maximum follows the speed of this tick, not the remembered one.
  EXPECT_EQ(gauges.last.maximum, 0U);

  // Ending the count zeroes every gauge and shows zero rates.
  engine.EndCount();
  EXPECT_EQ(gauges.last, GaugeValues{});
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 0), "DL: 0.00 KB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 2 KB");  // totals are kept
}

// Gauge maxima are the speed over 8: 115200 gives 14400 and 9600 gives 1200, though 9600 leaves
// the panel blank. With ISDN set, the panel shows 64000 per active channel and isdnSpeed keeps
// that figure. The gauges follow it only from the next tick, at 8000 or 16000.
TEST_F(TransferPanelsTest, SpeedPanelFollowsTheIsdnChannels) {
  struct Case {
    const char* what;
    std::int32_t librarySpeed;
    bool isdn;
    bool secondChannel;
    const char* shown;
    std::int64_t isdnSpeed;
    std::uint32_t gaugeMaximum;
  };
  const Case cases[] = {
      {"analogue link", 115200, false, false, "115200", 0, 14400},
      {"9600 is no real speed", 9600, false, false, "", 0, 1200},
      {"ISDN, one channel", 115200, true, false, "64000", 64000, 14400},
      {"ISDN, both channels", 115200, true, true, "128000", 128000, 14400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    statistics.speed = c.librarySpeed;
    engine.BeginCount();
    flags.isdn = c.isdn;
    flags.secondChannelActive = c.secondChannel;
    Tick();
    EXPECT_EQ(view.State().Panel(DisplayLine::Address, 1), c.shown);
    EXPECT_EQ(flags.isdnSpeed, c.isdnSpeed);
    EXPECT_EQ(gauges.last.maximum, c.gaugeMaximum);
    // From now on the ISDN speed, not the library's, sets the gauges.
    Tick();
    EXPECT_EQ(gauges.last.maximum, c.isdnSpeed != 0 ? c.isdnSpeed / 8 : c.gaugeMaximum);
    engine.EndCount();
  }
}

// Language texts replace the label and the units: 1536 bytes read as 1.50 kB/s and 1024 bytes as 1
// kB.
TEST_F(TransferPanelsTest, TextsComeFromTheLanguage) {
  texts.Set("IDS_ONLINE_DL", "Down:");
  texts.Set("IDS_ONLINE_KBS", "kB/s");
  texts.Set("IDS_ONLINE_KB", "kB");
  statistics.rates = {1536, 0};
  statistics.totalReceived = 1024;
  flags.counting = true;
  panels.UpdateTransferPanels();
  EXPECT_EQ(view.State().Panel(DisplayLine::Rates, 0), "Down: 1.50 kB/s");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "Down: 1 kB");
}

// A library that fails while the panels are refreshed.
class FailingStatistics final : public StatisticsLibrary {
 public:
  // Only IP fails; the other readings answer normally, so the test can see which steps still ran.
  bool IsBound() const override { return true; }
  void StartStatistics() override {}
  std::string IP() override { throw std::runtime_error("gone"); }
  std::int32_t Speed() override { return 56000; }
  std::uint32_t TotalReceived() override { return 0; }
  std::uint32_t TotalSent() override { return 0; }
  TransferRates Transfer() override { return {}; }
};

// The throwing IP call does not end the test. The totals and lastSpeed are still written, while
// the speed panel keeps the text it had before.
TEST_F(TransferPanelsTest, AFailureSkipsTheRestOfTheTick) {
  FailingStatistics failing;
  TransferPanels failingPanels{failing, flags, view, gauges, texts};
  view.SetPanelText(DisplayLine::Address, 1, "speed before");
  flags.counting = true;
  failingPanels.UpdateTransferPanels();
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 0 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 1), "speed before");
  EXPECT_EQ(flags.lastSpeed, 56000);
}

}  // namespace
}  // namespace tarimetar
