#include "domain/counter_view.h"

namespace tarimetar {

// Start is offered only once the settings say the counter runs manually.
CounterView::CounterView() { Of(Command::Start).enabled = false; }

void CounterView::SetObserver(CounterViewObserver* observer) {
  observer_ = observer;
  Publish();
}

void CounterView::SetStatusLine(const std::string& text) {
  if (state_.statusLine == text) return;
  state_.statusLine = text;
  Publish();
}

void CounterView::SetPanelText(DisplayLine line, int panel, const std::string& text) {
  std::string& shown =
      state_.lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(panel)];
  if (shown == text) return;
  shown = text;
  Publish();
}

void CounterView::SetWindowCaption(const std::string& text) {
  if (state_.caption == text) return;
  state_.caption = text;
  Publish();
}

void CounterView::SetApplicationTitle(const std::string& text) {
  if (state_.applicationTitle == text) return;
  state_.applicationTitle = text;
  Publish();
}

void CounterView::SetTray(const std::string& iconName, const std::string& tip) {
  if (state_.trayIcon == iconName && state_.trayTip == tip) return;
  state_.trayIcon = iconName;
  state_.trayTip = tip;
  Publish();
}

void CounterView::SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) {
  const GaugeState gauges{maximum, download, upload};
  if (state_.gauges == gauges) return;
  state_.gauges = gauges;
  Publish();
}

void CounterView::SetEnabled(Command command, bool enabled) {
  if (Of(command).enabled == enabled) return;
  Of(command).enabled = enabled;
  Publish();
}

void CounterView::SetChecked(Command command, bool checked) {
  if (Of(command).checked == checked) return;
  Of(command).checked = checked;
  Publish();
}

void CounterView::SetCaption(Command command, const std::string& caption) {
  if (Of(command).caption == caption) return;
  Of(command).caption = caption;
  Publish();
}

void CounterView::BringToFront() {
  if (observer_) observer_->BringToFront();
}

void CounterView::ShowMainWindow() {
  if (observer_) observer_->ShowMainWindow();
}

void CounterView::Publish() {
  if (observer_) observer_->Render(state_);
}

}  // namespace tarimetar
