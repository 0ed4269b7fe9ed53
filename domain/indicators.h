#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "domain/counter_view.h"
#include "domain/ports/text_source.h"
#include "domain/tariff.h"

// The figures the counter shows while counting and when idle: display lines,
// captions, application title, tray icon and tip.
namespace tarimetar {

class ForegroundTitle;

// The display values the tick computes once a second.
struct TickDisplay {
  std::string totalImpulses;  // decimal integer
  std::string totalCost;      // "0.00" with the local separator
  int percent1 = 0;
  int percent2 = 0;
  std::string elapsed;        // FormatElapsed text
  bool secondChannel = false;
};

inline constexpr std::size_t kTrayTipMaxCharacters = 63;
inline constexpr const char* kIdleTrayIcon = "GLAVNA";

// "Tarimetar" or "Dialwise" after IDS_PROGRAM_NAME ("1" or "2"); any other
// value gives "Tarimetar". Used for the window caption and the application
// title.
std::string ProductName(const TextSource& texts);
// The tray tip's product name: "Tarimetar" for "1", "Dialwise" otherwise.
std::string TrayProductName(const TextSource& texts);
// "TIMER00" ... "TIMER55" for percent 0..99.
std::string TrayIconForPercent(int percent);
// Cuts a UTF-8 text to at most maxCharacters characters.
std::string CutText(const std::string& text, std::size_t maxCharacters);

class Indicators {
 public:
  Indicators(CounterView& view, const TextSource& texts, const Tariff& tariff);

  // Idle texts of every display line.
  void ShowIdleTexts();
  // Idle texts after a connection: the transfer totals line keeps the
  // connection's last totals.
  void ShowIdleTextsKeepingTotals();
  // What the display lines show the moment counting begins, and the caption.
  void ShowCountStart(const std::string& caption);
  // The counting texts of the cost and connection lines, the caption and the
  // application title.
  void ShowCounting(const TickDisplay& values);
  // Idle tray icon and tip.
  void UpdateTrayIdle();
  // Counting tray icon and tip; speedText is what the tip shows as speed,
  // percent2Text is " " + percent 2 for a two-channel link, else empty.
  void UpdateTrayCounting(const TickDisplay& values, const std::string& speedText,
                          const std::string& percent2Text);
  // Caption and application title back to the product name.
  void ShowProductName();
  // The connection line's first panel: the current connection type's name.
  void ShowConnectionType();
  // The connection-type command's caption: "Vrsta veze (type)".
  void ShowTypeCaption();
  // While counting with `enabled` true, the counting tray update also puts
  // the figures into the foreground window's title; idle gives it back.
  void AttachForegroundTitle(ForegroundTitle& title, std::function<bool()> enabled);
  void RestoreForegroundTitle();

 private:
  void ShowIdleCostAndRates();
  void UpdateForegroundTitle(const TickDisplay& values, const std::string& speedText,
                             const std::string& percent2Text);
  std::string Text(const char* key, const char* builtin) const;

  CounterView& view_;
  const TextSource& texts_;
  const Tariff& tariff_;
  ForegroundTitle* foreground_ = nullptr;
  std::function<bool()> foregroundEnabled_;
};

}  // namespace tarimetar
