/*
 * Tests CounterView::Batch. While a batch object lives, setters on the view only record their
 * changes. The observer's Render is called once, when the outermost batch ends, and only if
 * something actually changed. CapturingObserver records the caption of each rendered state, so the
 * tests see both how many renders happened and which value was published.
 */
#include "domain/counter_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarimetar {
namespace {

// Captures what each render showed.
class CapturingObserver final : public CounterViewObserver {
 public:
  void Render(const CounterViewState& state) override { shown.push_back(state.caption); }
  void BringToFront() override {}
  void ShowMainWindow() override {}
  std::vector<std::string> shown;
};

class CounterViewBatchTest : public ::testing::Test {
 protected:
  CounterViewBatchTest() {
    view.SetObserver(&observer);
    // Cleared after attaching, so only renders caused by the test itself are counted.
    observer.shown.clear();
  }
  CapturingObserver observer;
  CounterView view;
};

TEST_F(CounterViewBatchTest, ChangesOfABatchArePublishedOnceAtItsEnd) {
  {
    const CounterView::Batch batch(view);
    view.SetWindowCaption("00:00:01");
    view.SetPanelText(DisplayLine::Cost, 0, "Impulsi: 1");
    view.SetTray("TIMER05", "tip");
    EXPECT_TRUE(observer.shown.empty());
  }
  EXPECT_EQ(observer.shown, std::vector<std::string>{"00:00:01"});
}

TEST_F(CounterViewBatchTest, NestedBatchesPublishWhenTheOutermostEnds) {
  {
    const CounterView::Batch outer(view);
    {
      const CounterView::Batch inner(view);
      view.SetWindowCaption("inner");
    }
    EXPECT_TRUE(observer.shown.empty());
    // Ending the inner batch published nothing because the outer one was still open. Only this
    // last caption reaches the observer.
    view.SetWindowCaption("outer");
  }
  EXPECT_EQ(observer.shown, std::vector<std::string>{"outer"});
}

TEST_F(CounterViewBatchTest, ABatchWithoutChangesPublishesNothing) {
  view.SetWindowCaption("same");
  observer.shown.clear();
  {
    const CounterView::Batch batch(view);
    // Setting the caption to the value it already has counts as no change, so neither batch
    // renders.
    view.SetWindowCaption("same");
  }
  {
    const CounterView::Batch batch(view);
  }
  EXPECT_TRUE(observer.shown.empty());
  view.SetWindowCaption("after");  // publishing goes on directly after a batch
  EXPECT_EQ(observer.shown, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace tarimetar
