/*
 * Formats what the counter shows and hands it to CounterView: idle texts, the texts at count start
 * and on each counting tick, the tray icon and tip, and the captions tied to the connection type.
 * Language texts come from TextSource with a built-in default, and the type name comes from
 * Tariff. The counting tray update also feeds an attached ForegroundTitle, and the idle tray
 * update restores it, so the foreground window's title follows counting on and off.
 */
#include "domain/indicators.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/datetime.h"
#include "common/version.h"
#include "domain/foreground/foreground_title.h"

namespace tarimetar {
namespace {

constexpr double kIconsPerPercent = 0.12000480019200768;  // 12 icons over 0..99 %
constexpr int kProgressIcons = 12;

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

}  // namespace

std::string ProductName(const TextSource& texts) {
  // Only "2" gives Dialwise here, while the tray name gives Dialwise for anything but "1", so a
  // value such as "3" shows different names in the caption and the tray.
  return texts.GetLangText("IDS_PROGRAM_NAME", "1") == "2" ? "Dialwise" : "Tarimetar";
}

std::string TrayProductName(const TextSource& texts) {
  return texts.GetLangText("IDS_PROGRAM_NAME", "1") == "1" ? "Tarimetar" : "Dialwise";
}

std::string TrayIconForPercent(int percent) {
  // 50 % gives 6.0002, truncated to 6; 99 % gives 11; 100 % gives 12, which the clamp brings back
  // to 11.
  auto index = static_cast<int>(Trunc(percent * kIconsPerPercent));
  index = std::clamp(index, 0, kProgressIcons - 1);
  char name[16];
  // Names step by 5: index 6 gives "TIMER30" and index 11 gives "TIMER55".
  std::snprintf(name, sizeof name, "TIMER%02d", index * 5);
  return name;
}

// Characters are counted at their lead bytes and the cut falls before the lead byte past the
// limit, so "čab" cut to 1 keeps both bytes of "č".
std::string CutText(const std::string& text, std::size_t maxCharacters) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsUtf8Continuation(text[at])) continue;
    if (characters == maxCharacters) return text.substr(0, at);
    ++characters;
  }
  return text;
}

Indicators::Indicators(CounterView& view, const TextSource& texts, const Tariff& tariff)
    : view_(view), texts_(texts), tariff_(tariff) {}

std::string Indicators::Text(const char* key, const char* builtin) const {
  return texts_.GetLangText(key, builtin);
}

void Indicators::ShowIdleCostAndRates() {
  // Besides zero cost and rates, this empties the second connection panel and resets the address
  // line to 0.0.0.0.
  view_.SetPanelText(DisplayLine::Cost, 0, Text("IDS_DEFAULT_IMPULSE", "Impulsi: 0"));
  view_.SetPanelText(DisplayLine::Cost, 1, Text("IDS_DEFAULT_COST", "Cijena: 0.00"));
  view_.SetPanelText(DisplayLine::Connection, 1, "");
  view_.SetPanelText(DisplayLine::Rates, 0, Text("IDS_DEFAULT_DL_SEC", "DL: 0.00 KB/s"));
  view_.SetPanelText(DisplayLine::Rates, 1, Text("IDS_DEFAULT_UL_SEC", "UL: 0.00 KB/s"));
  view_.SetPanelText(DisplayLine::Address, 0, "0.0.0.0");
  view_.SetPanelText(DisplayLine::Address, 1, "");
}

void Indicators::ShowIdleTexts() {
  ShowIdleCostAndRates();
  view_.SetPanelText(DisplayLine::Totals, 0, Text("IDS_DEFAULT_DL", "DL: 0.00 KB"));
  view_.SetPanelText(DisplayLine::Totals, 1, Text("IDS_DEFAULT_UL", "UL: 0.00 KB"));
}

void Indicators::ShowIdleTextsKeepingTotals() { ShowIdleCostAndRates(); }

void Indicators::ShowCountStart(const std::string& caption) {
  // A count starts showing one impulse and 0 %.
  view_.SetPanelText(DisplayLine::Cost, 0, Text("IDS_ONLINE_IMPULSE", "Impulsi:") + " 1");
  view_.SetPanelText(DisplayLine::Cost, 1, Text("IDS_ONLINE_COST", "Cijena: ") + " 0.00");
  view_.SetPanelText(DisplayLine::Connection, 1, "0%");
  view_.SetWindowCaption(caption);
}

void Indicators::ShowCounting(const TickDisplay& values) {
  view_.SetPanelText(DisplayLine::Cost, 0,
                     Text("IDS_ONLINE_IMPULSE", "Impulsi:") + " " + values.totalImpulses);
  view_.SetPanelText(DisplayLine::Cost, 1,
                     Text("IDS_ONLINE_COST", "Cijena: ") + " " + values.totalCost);
  std::string progress = Percent(values.percent1);
  // The second percent appears only for a two-channel count, after a space.
  if (values.secondChannel) progress += " " + Percent(values.percent2);
  view_.SetPanelText(DisplayLine::Connection, 1, progress);
  view_.SetWindowCaption(values.elapsed);
  // Application title: "<impulses> imp  <cost> Kn  <percent1>%  <elapsed>", with the short words
  // taken from the language texts.
  view_.SetApplicationTitle(values.totalImpulses + " " + Text("IDS_SHORT_IMPULSE", "imp") + "  " +
                            values.totalCost + " " + Text("IDS_SHORT_VALUTE", "Kn") + "  " +
                            Percent(values.percent1) + "  " + values.elapsed);
}

void Indicators::UpdateTrayIdle() {
  std::string tip = TrayProductName(texts_) + " " + kShortVersion;
  const std::string type = tariff_.CurrentTypeName();
  if (!type.empty()) tip += ", " + type;
  // Tip cut to kTrayTipMaxCharacters (63) characters; with no type name, ", <type>" is left out.
  view_.SetTray(kIdleTrayIcon, CutText(tip, kTrayTipMaxCharacters));
  // Going idle gives the foreground window its own title back.
  RestoreForegroundTitle();
}

void Indicators::UpdateTrayCounting(const TickDisplay& values, const std::string& speedText,
                                    const std::string& percent2Text) {
  std::string tip;
  const std::string type = tariff_.CurrentTypeName();
  if (!type.empty()) tip = type + ", ";
  tip += values.totalCost + " " + Text("IDS_SHORT_VALUTE", "Kn") + ",  " + values.totalImpulses +
         " " + Text("IDS_SHORT_IMPULSE", "imp") + ", " + Percent(values.percent1) + ", ";
  // percent2Text is appended only when given, with its own leading space before the comma.
  if (!percent2Text.empty()) tip += percent2Text + ", ";
  tip += values.elapsed + ", " + speedText;
  view_.SetTray(TrayIconForPercent(values.percent1), CutText(tip, kTrayTipMaxCharacters));
  // The tray goes first, then the foreground title with the same figures.
  UpdateForegroundTitle(values, speedText, percent2Text);
}

void Indicators::AttachForegroundTitle(ForegroundTitle& title, std::function<bool()> enabled) {
  foreground_ = &title;
  foregroundEnabled_ = std::move(enabled);
}

void Indicators::RestoreForegroundTitle() {
  if (foreground_) foreground_->Restore();
}

// The option switched off during a count gives the title back at once.
void Indicators::UpdateForegroundTitle(const TickDisplay& values, const std::string& speedText,
                                       const std::string& percent2Text) {
  if (!foreground_) return;
  // No enabled function is treated as the option being off.
  if (!foregroundEnabled_ || !foregroundEnabled_()) {
    foreground_->Restore();
    return;
  }
  // The foreground title gets bare numbers; percent2 follows percent2Text, not
  // values.secondChannel.
  const std::string percent2 = percent2Text.empty() ? "" : std::to_string(values.percent2);
  foreground_->Update({values.elapsed, values.totalCost, Text("IDS_SHORT_VALUTE", "Kn"),
                       std::to_string(values.percent1), percent2, speedText});
}

void Indicators::ShowProductName() {
  const std::string name = ProductName(texts_);
  view_.SetWindowCaption(name);
  view_.SetApplicationTitle(name);
}

void Indicators::ShowConnectionType() {
  view_.SetPanelText(DisplayLine::Connection, 0, tariff_.CurrentTypeName());
}

void Indicators::ShowTypeCaption() {
  std::string caption = Text("IDS_POP_CONN_TYPE", "Vrsta veze");
  const std::string type = tariff_.CurrentTypeName();
  if (!type.empty()) caption += " (" + type + ")";
  // With no type name, the caption is "Vrsta veze" alone; otherwise "Vrsta veze (<type>)".
  view_.SetCaption(Command::ConnectionType, caption);
}

}  // namespace tarimetar
