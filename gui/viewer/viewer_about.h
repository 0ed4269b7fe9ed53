#pragma once

#include <QDialog>
#include <string>

namespace tarimetar {

class ViewerLanguage;

// The viewer's about box: its name, the product it belongs to, its version
// line, and the maker's web page and mail address as links.
class ViewerAboutDialog : public QDialog {
  Q_OBJECT

 public:
  ViewerAboutDialog(QWidget* parent, const ViewerLanguage& language, const std::string& webAddress,
                    const std::string& mailAddress);
};

}  // namespace tarimetar
