#pragma once

#include <string>
#include <string_view>

namespace tarimetar {

// What the counter shows: the status line, the panels of the display lines
// (named by their object names, "StatusBar2" ...), captions and the tray.
class Display {
 public:
  virtual ~Display() = default;
  virtual void SetStatusLine(const std::string& text) = 0;
  virtual void SetPanelText(std::string_view line, int panel, const std::string& text) = 0;
  virtual void SetWindowCaption(const std::string& text) = 0;
  virtual void SetApplicationTitle(const std::string& text) = 0;
  // iconName is "GLAVNA" or "TIMER00" ... "TIMER55".
  virtual void SetTray(const std::string& iconName, const std::string& tip) = 0;
  virtual void ShowMainWindow() = 0;
  virtual void BringToFront() = 0;
};

}  // namespace tarimetar
