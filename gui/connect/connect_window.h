#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

namespace tarimetar {

class ConnectViewModel;

struct ConnectWindowServices {
  ConnectViewModel& model;
  // The dial-up entries to offer (the association list's names).
  std::function<std::vector<std::string>()> entries;
  // Whether a connection is being counted.
  std::function<bool()> counting;
};

// The connect dialog: choose an entry, tick the programs to start with it.
class TfrmInternet final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmInternet(ConnectWindowServices services, QWidget* parent = nullptr);

  // The captions and font in the current language.
  void ApplyLanguage();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void FormShow();
  void btnConnectClick();

  ConnectWindowServices services_;
};

}  // namespace tarimetar
