#pragma once

#include <functional>
#include <string>

#include "domain/ports/foreground_window.h"

namespace tarimetar {

// The live figures appended to the foreground window's title, as display
// texts. percent2 is empty unless a second ISDN channel is counted.
struct ForegroundFigures {
  std::string elapsed;
  std::string cost;
  std::string currency;
  std::string percent1;
  std::string percent2;
  std::string speed;
};

// Writes the running cost into the title of whatever foreign window has the
// focus: "<its title> - TR - <figures>". It remembers that window and its
// own title, and gives the title back when the focus moves on, when counting
// ends and when the object is destroyed, so no window is left renamed. The
// counter's own windows are never touched.
class ForegroundTitle {
 public:
  using IsOwnWindow = std::function<bool(WindowId)>;

  ForegroundTitle(ForegroundWindows& windows, IsOwnWindow isOwnWindow);
  ~ForegroundTitle();
  ForegroundTitle(const ForegroundTitle&) = delete;
  ForegroundTitle& operator=(const ForegroundTitle&) = delete;

  // Once a tick while counting with the option on.
  void Update(const ForegroundFigures& figures);
  // Gives the remembered window its title back and forgets it.
  void Restore();

  WindowId RememberedWindow() const { return remembered_; }
  std::string SavedTitle() const { return saved_; }

  // The text that marks a title as carrying the figures.
  static constexpr const char* kMarker = " - TR - ";
  // Titles are kept to this many characters.
  static constexpr std::size_t kMaxCharacters = 255;

 private:
  void Remember(WindowId window);
  void Forget();

  ForegroundWindows& windows_;
  IsOwnWindow isOwnWindow_;
  WindowId remembered_ = WindowId::None;
  std::string saved_;
};

// "<saved title> - TR - <elapsed>, <cost> <currency>, <p1> %[, <p2> %], <speed>"
// cut to kMaxCharacters characters.
std::string TitleWithFigures(const std::string& savedTitle, const ForegroundFigures& figures);
// The first `count` UTF-8 characters of text, never splitting one.
std::string FirstCharacters(const std::string& text, std::size_t count);

}  // namespace tarimetar
