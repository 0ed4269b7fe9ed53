/*
 * Tests CountingDetectionActions, the actions detection calls on the counting engine, tariff,
 * flags and indicators that CountingFixture provides. Selecting a type must update the tariff and
 * every place the type is shown. The count and second-channel calls must move the shared flags,
 * one finished count leaves one logged record, and a cancelled options dialog reaches the injected
 * callback.
 */
#include "domain/dialup/counting_actions.h"

#include <gtest/gtest.h>

#include "tests/domain/counting_fixture.h"

namespace tarimetar {
namespace {

// Detection acting on the counting core over in-memory ports.
class CountingActionsTest : public CountingFixture {
 protected:
  int cancels = 0;
  // The last argument is the options-dialog cancel hook; counting its calls shows whether
  // CancelOptionsDialog reaches it.
  CountingDetectionActions actions{engine, tariff, flags, indicators, [this] { ++cancels; }};
};

TEST_F(CountingActionsTest, SelectingATypeShowsItEverywhere) {
  struct Case {
    std::optional<int> selected;
    int current;  // CurrentType afterwards
  };
  tariff.CurrentType = 3;
  // An empty selection keeps the previous type, so 12 stays 12. When the type has no name, the
  // caption and the tray tip fall back to their bare form.
  for (const Case& c : {Case{12, 12}, Case{std::nullopt, 12}, Case{0, 0}, Case{40, 40}}) {
    SCOPED_TRACE(c.current);
    actions.SelectType(c.selected);
    EXPECT_EQ(tariff.CurrentType, c.current);
    const std::string name = tariff.TypeName(c.current);
    EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 0), name);
    EXPECT_EQ(view.State().Of(Command::ConnectionType).caption,
              name.empty() ? "Vrsta veze" : "Vrsta veze (" + name + ")");
    EXPECT_EQ(view.State().trayIcon, "GLAVNA");
    EXPECT_EQ(view.State().trayTip, name.empty() ? "Tarimetar 3.6" : "Tarimetar 3.6, " + name);
  }
}

TEST_F(CountingActionsTest, WhileCountingTheTrayKeepsItsFigures) {
  texts.Set("IDS_POP_CONN_TYPE", "Connection type");
  actions.BeginCount();
  ASSERT_TRUE(flags.counting);
  const int trayUpdates = observer.trayUpdates;
  // While counting, a type change must not refresh the tray, yet the menu caption still follows
  // the language text set above.
  actions.SelectType(2);
  EXPECT_EQ(observer.trayUpdates, trayUpdates);
  EXPECT_EQ(view.State().Of(Command::ConnectionType).caption,
            "Connection type (" + tariff.TypeName(2) + ")");

  actions.StartSecondChannel();
  EXPECT_TRUE(flags.secondChannelActive);
  actions.StopSecondChannel();
  EXPECT_FALSE(flags.secondChannelActive);
  actions.EndCount();
  EXPECT_FALSE(flags.counting);
  EXPECT_EQ(logger.logged.size(), 1U);

  actions.CancelOptionsDialog();
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace tarimetar
