#pragma once

#include <QDialog>
#include <string>

namespace tarimetar {

class Shell;
class TextSource;

// Tells the user that the statistics viewer is not installed and where to
// get it. It deletes itself when closed.
class TfrmStatistika final : public QDialog {
  Q_OBJECT

 public:
  TfrmStatistika(const TextSource& texts, Shell& shell, std::string webAddress,
                 QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLanguage(const TextSource& texts);
  void lblWebClick();

  Shell& shell_;
  std::string webAddress_;
};

}  // namespace tarimetar
