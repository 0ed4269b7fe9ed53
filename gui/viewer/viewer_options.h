#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarimetar {

class ViewerLanguage;

// The viewer's options dialog: the languages of the library with their
// authors and descriptions, and "Postavi jezik", which puts the chosen
// language in force at once. OK hands the choice back for storing; Cancel
// leaves the stored one, though the language stays for this run.
class TfrmOptions : public QDialog {
  Q_OBJECT

 public:
  TfrmOptions(QWidget* parent, ViewerLanguage& language, std::string programDirectory);

  // The stored directory and file, handed back unchanged unless a language
  // is set.
  void SetLanguageChoice(std::string directory, std::string file);
  // Called after a language is set, for the main window to translate itself.
  void SetRetranslate(std::function<void()> retranslate) { retranslate_ = std::move(retranslate); }
  const std::string& LanguageDirectory() const { return directory_; }
  const std::string& LanguageFile() const { return file_; }

  void btnSetLangClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TranslateOptions();
  void FillLanguages();
  void gridLanguagesClick();
  int SelectedLanguage() const;
  QString Text(const char* key, const QString& shown) const;

  ViewerLanguage& language_;
  std::string programDirectory_;
  std::string directory_;
  std::string file_;
  std::function<void()> retranslate_;
  QTabWidget* pages_ = nullptr;
  QWidget* tabLanguage_ = nullptr;
  QLabel* lblAvailable_ = nullptr;
  QTableWidget* gridLanguages_ = nullptr;
  QPlainTextEdit* memoDesc_ = nullptr;
  QPushButton* btnSetLang_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace tarimetar
