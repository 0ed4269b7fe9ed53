// The consumption window's month so far, its projection and the cheapest
// plan of the last full month, over a real log file and fake ports.
#include <gtest/gtest.h>

#include "app/consumption/consumption_view_model.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"
#include "tests/storage/log_files.h"
#include "tests/support/consumption_fakes.h"
#include "tests/support/three_types.h"

namespace tarimetar {
namespace {

using testing::Encoded;
using testing::MakeLogRecord;
using testing::ThreeTypes;

ReportFormat CommaFormat() {
  ReportFormat format;
  format.decimalSeparator = ',';
  return format;
}

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return EncodeDateTime(year, month, day, hour, minute, second);
}

class MonthOutlookTest : public ::testing::Test, protected testing::ConsumptionFakes {
 protected:
  MonthOutlookTest() : ConsumptionFakes(At(2001, 3, 11)), vm(Ports(), Paths(), CommaFormat()) {}

  void WriteLog(const std::vector<LogRecord>& records) {
    std::string bytes;
    for (const LogRecord& record : records) bytes += Encoded(record);
    testing::WriteBytes(dir.File("veza.dat"), bytes);
    vm.Load();
  }

  LogRecord Call(DateTime start, double minutes, double cost) {
    return MakeLogRecord(start, start + minutes / 1440, cost, 1, "A");
  }

  Tariff tariff = ThreeTypes();
  ConsumptionViewModel vm;
};

// 10 of March's 31 days have passed: 5 spent projects to 15.5. February
// 2001 (4 February a Sunday, 5 February a Monday) repriced: 5 Sunday and
// 10 workday impulses cost 2.5 under "A (vikend)" alone.
TEST_F(MonthOutlookTest, ProjectsTheMonthAndNamesLastMonthsCheapestPlan) {
  vm.SetTariff(&tariff);
  WriteLog({Call(At(2001, 2, 4, 10), 4.5, 1), Call(At(2001, 2, 5, 10), 9.5, 2),
            Call(At(2001, 2, 28, 23, 59, 59), 0.5, 0.5), Call(At(2001, 3, 1), 1, 3),
            Call(At(2001, 3, 10, 12), 1, 2), Call(At(2001, 4, 1), 1, 100)});
  const auto outlook = vm.Outlook();
  ASSERT_TRUE(outlook);
  EXPECT_DOUBLE_EQ(outlook->costSoFar, 5);
  EXPECT_DOUBLE_EQ(outlook->projection, 15.5);
  ASSERT_TRUE(outlook->cheapest);
  EXPECT_DOUBLE_EQ(outlook->cheapest->cost, 0.125 * 16);  // the call across midnight adds one impulse
  EXPECT_EQ(vm.OutlookLines(),
            (std::vector<std::string>{"Ovaj mjesec do sada: 5,00, procjena za cijeli mjesec: 15,50",
                                      "Najjeftiniji plan za 2/2001: A (vikend), 2,00 (plaćeno 3,50)"}));
}

TEST_F(MonthOutlookTest, TheMonthBeforeJanuaryIsLastYearsDecember) {
  vm.SetTariff(&tariff);
  clock.SetNow(At(2002, 1, 1));  // nothing of January has passed yet
  WriteLog({Call(At(2001, 12, 3, 10), 0.5, 1), Call(At(2002, 1, 1), 0, 4)});
  const auto outlook = vm.Outlook();
  ASSERT_TRUE(outlook);
  EXPECT_EQ(outlook->lastYear, 2001);
  EXPECT_EQ(outlook->lastMonth, 12);
  EXPECT_DOUBLE_EQ(outlook->projection, 4) << "no division by the zero time elapsed";
  ASSERT_TRUE(outlook->cheapest);
  EXPECT_EQ(outlook->cheapestName, "A (vikend)");
}

TEST_F(MonthOutlookTest, LeavesOutWhatItCannotAnswer) {
  EXPECT_TRUE(vm.OutlookLines().empty()) << "no log";
  WriteLog({Call(At(2001, 3, 2), 1, 1)});
  EXPECT_EQ(vm.OutlookLines().size(), 1U) << "no tariff";
  vm.SetTariff(&tariff);
  EXPECT_EQ(vm.OutlookLines().size(), 1U) << "no connection last month";
}

}  // namespace
}  // namespace tarimetar
