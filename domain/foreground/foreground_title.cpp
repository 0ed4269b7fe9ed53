#include "domain/foreground/foreground_title.h"

#include <utility>

namespace tarimetar {

namespace {

bool CarriesFigures(const std::string& title) {
  return title.find(ForegroundTitle::kMarker) != std::string::npos;
}

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (IsContinuationByte(text[index])) continue;
    if (characters == count) return text.substr(0, index);
    ++characters;
  }
  return text;
}

std::string TitleWithFigures(const std::string& savedTitle, const ForegroundFigures& figures) {
  std::string title = savedTitle + ForegroundTitle::kMarker + figures.elapsed + ", " +
                      figures.cost + " " + figures.currency + ", " + figures.percent1 + " %";
  if (!figures.percent2.empty()) title += ", " + figures.percent2 + " %";
  title += ", " + figures.speed;
  return FirstCharacters(title, ForegroundTitle::kMaxCharacters);
}

ForegroundTitle::ForegroundTitle(ForegroundWindows& windows, IsOwnWindow isOwnWindow)
    : windows_(windows), isOwnWindow_(std::move(isOwnWindow)) {}

ForegroundTitle::~ForegroundTitle() { Restore(); }

void ForegroundTitle::Update(const ForegroundFigures& figures) {
  if (!windows_.IsAvailable()) return;
  const WindowId active = windows_.ActiveWindow();
  // No focus, or the focus on one of our windows: nothing carries the
  // figures, and our own captions are left to the counter.
  if (active == WindowId::None || (isOwnWindow_ && isOwnWindow_(active))) {
    Restore();
    return;
  }
  if (active != remembered_) {
    Restore();
    Remember(active);
  }
  const auto current = windows_.Title(active);
  if (!current) {  // closed since the last look
    Forget();
    return;
  }
  // A title without the marker is one the window has set itself since.
  if (!CarriesFigures(*current)) saved_ = FirstCharacters(*current, kMaxCharacters);
  windows_.SetTitle(active, TitleWithFigures(saved_, figures));
}

void ForegroundTitle::Restore() {
  if (remembered_ == WindowId::None) return;
  // A window that has replaced our title with its own keeps its own.
  const auto current = windows_.Title(remembered_);
  if (current && CarriesFigures(*current)) windows_.SetTitle(remembered_, saved_);
  Forget();
}

void ForegroundTitle::Remember(WindowId window) {
  remembered_ = window;
  saved_ = FirstCharacters(windows_.Title(window).value_or(std::string()), kMaxCharacters);
}

void ForegroundTitle::Forget() {
  remembered_ = WindowId::None;
  saved_.clear();
}

}  // namespace tarimetar
