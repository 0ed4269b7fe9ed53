/*
 * Keeps the state the main window shows and hands all of it to the observer's Render whenever a
 * setter changes something; setting an equal value publishes nothing. While a Batch is open,
 * Publish only marks a change as held, and the outermost Batch publishes once at its end. A status
 * notice takes the place of the status line until it is cleared. BringToFront, ShowMainWindow and
 * ShowTrayMessage only forward to the observer.
 */
#include "domain/counter_view.h"

namespace tarimetar {

// Start is offered only once the settings say the counter runs manually.
CounterView::CounterView() { Of(Command::Start).enabled = false; }

void CounterView::SetObserver(CounterViewObserver* observer) {
  // Publishes at once so that a new observer receives the current state even if nothing changes
  // afterwards.
  observer_ = observer;
  Publish();
}

template <typename T>
void CounterView::Update(T& shown, const T& value) {
  if (shown == value) return;
  shown = value;
  Publish();
}

void CounterView::SetStatusLine(const std::string& text) {
  statusLine_ = text;
  // While a notice is shown, the new status line is stored but not displayed. An empty notice
  // brings it back.
  if (statusNotice_.empty()) Update(state_.statusLine, text);
}

void CounterView::SetStatusNotice(const std::string& text) {
  statusNotice_ = text;
  Update(state_.statusLine, text.empty() ? statusLine_ : text);
}

void CounterView::SetPanelText(DisplayLine line, int panel, const std::string& text) {
  Update(state_.lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(panel)], text);
}

void CounterView::SetWindowCaption(const std::string& text) { Update(state_.caption, text); }

void CounterView::SetApplicationTitle(const std::string& text) {
  Update(state_.applicationTitle, text);
}

void CounterView::SetTray(const std::string& iconName, const std::string& tip) {
  // Both fields are compared and stored together, so changing both publishes only once.
  if (state_.trayIcon == iconName && state_.trayTip == tip) return;
  state_.trayIcon = iconName;
  state_.trayTip = tip;
  Publish();
}

void CounterView::SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) {
  Update(state_.gauges, GaugeState{maximum, download, upload});
}

void CounterView::SetEnabled(Command command, bool enabled) {
  Update(Of(command).enabled, enabled);
}
void CounterView::SetChecked(Command command, bool checked) {
  Update(Of(command).checked, checked);
}

void CounterView::SetCaption(Command command, const std::string& caption) {
  Update(Of(command).caption, caption);
}

void CounterView::BringToFront() {
  if (observer_) observer_->BringToFront();
}

void CounterView::ShowMainWindow() {
  if (observer_) observer_->ShowMainWindow();
}

void CounterView::ShowTrayMessage(const std::string& title, const std::string& text) {
  if (observer_) observer_->ShowTrayMessage(title, text);
}

CounterView::Batch::~Batch() {
  // Only the Batch that brings the depth to zero publishes, and only if a change was held; inner
  // Batches just decrement.
  if (--view_.batchDepth_ > 0 || !view_.publishHeld_) return;
  view_.publishHeld_ = false;
  view_.Publish();
}

void CounterView::Publish() {
  if (batchDepth_ > 0) {
    publishHeld_ = true;
    return;
  }
  // Without an observer the state is still kept, but nothing is rendered.
  if (observer_) observer_->Render(state_);
}

}  // namespace tarimetar
