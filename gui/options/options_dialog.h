#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace tarimetar {

class AssociationEditor;
class AssociationList;
class LanguageTab;
class OptionsEditor;
class TextSource;
enum class SoundSlot;
enum class TariffColumn;

struct OptionsDialogServices {
  OptionsEditor& editor;
  LanguageTab& languages;
  // The live association list and its operations (tab "Vrste veza").
  AssociationEditor& associationEditor;
  const AssociationList& associations;
  const TextSource& texts;
  // Whether a connection is being counted.
  std::function<bool()> counting;
  // Writes the accepted values; false keeps the dialog open.
  std::function<bool()> save;
  // A language was chosen: every form takes its texts again.
  std::function<void()> languageChanged;
  std::function<void()> openHelp;
};

// The counter's options dialog: every setting, the tariff editor, the
// association list, the programs, the sounds and the language. It renders
// the OptionsEditor's working copy and forwards each user action to it.
class TfrmOpcije final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOpcije(OptionsDialogServices services, QWidget* parent = nullptr);

  // The captions and font in the current language.
  void ApplyLanguage();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // options_dialog.cpp
  void CreateControls();
  QWidget* CreateButtons();
  void FormShow();
  void Render();
  void RenderOptionsTab();
  void RenderCountingState();
  void btnPrihvatiClick();
  void btnDodajClick();
  void btnBrisiClick();
  void cbVrstaChange(int index);
  QString Text(const char* key, const QString& builtin) const;

  // options_pages.cpp
  QWidget* CreateOptionsTab();
  QWidget* CreateStartTab();
  QWidget* CreateSoundTab();
  void AddSoundRow(class QGridLayout* grid, int row, SoundSlot slot, QWidget* first,
                   const char* edit, const char* browse, const char* play);
  void RenderStartTab();
  void RenderSoundTab();
  void ChooseSound(SoundSlot slot);
  void ChooseProgram(int index);

  // tariff_page.cpp
  QWidget* CreateTariffTab();
  void AddTariffColumn(class QGridLayout* grid, int firstHour, int column);
  void RenderTariff();
  void RenderCell(TariffColumn column, int slot);
  QLineEdit* CellEdit(TariffColumn column, int slot) const;
  bool MoveFromCell(QLineEdit* edit, int key);

  // types_page.cpp
  QWidget* CreateTypesTab();
  QWidget* CreateLanguageTab();
  void RenderTypeLists();
  void RenderLanguages();
  void listDetektirajClick();
  void btnBrisiDetectClick();
  void btnDodajSistemskeClick();
  void btnSetLanguageClick();

  // options_language.cpp
  void ApplyCaptions();

  OptionsDialogServices services_;
  QTabWidget* tabs_ = nullptr;
  std::array<std::array<QLineEdit*, 24>, 2> cells_{};
  QTimer* countingWatch_ = nullptr;
  bool countingShown_ = false;
};

}  // namespace tarimetar
