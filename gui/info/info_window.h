#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QLabel;
class QPrinter;
class QTableView;

namespace tarimetar {

class ConsumptionListModel;
class ConsumptionTotalsModel;
class ConsumptionViewModel;
class Shell;
class TextSource;

struct InfoWindowServices {
  ConsumptionViewModel& model;
  const TextSource& texts;
  Shell& shell;            // the statistics form's web link
  std::string webAddress;  // where the statistics viewer can be had
  std::function<void()> showAbout;
};

// The consumption window: the log by month (StringGrid1), the totals
// (StringGrid2) and the buttons for the viewer, deleting, saving, printing,
// help and About. Every showing reloads the log.
class TfrmInfo final : public QDialog {
  Q_OBJECT

 public:
  // Sets up the printer for a print job; false cancels it. The default asks
  // the user with the print dialog.
  using PrinterChooser = std::function<bool(QPrinter&)>;

  explicit TfrmInfo(InfoWindowServices services, QWidget* parent = nullptr);
  ~TfrmInfo() override;

  // The captions and fonts in the current language.
  void ApplyLanguage();
  void SetPrinterChooser(PrinterChooser chooser) { choosePrinter_ = std::move(chooser); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateButtonPanel();
  void FormShow();
  void FormClose();
  void FormResize();
  void RefreshGrids();
  void MeasureColumns();
  void UpdateButtons();
  void UpdateOutlook();

  void btnStatsClick();
  void btnBrisiDataClick();
  void btnSnimiClick();
  void btnPrintClick();
  void btnInfoHelpClick();
  void btnInfoClick();
  void btnInfoOKClick();

  InfoWindowServices services_;
  PrinterChooser choosePrinter_;
  ConsumptionListModel* listModel_ = nullptr;
  ConsumptionTotalsModel* totalsModel_ = nullptr;
  QTableView* list_ = nullptr;
  QTableView* totals_ = nullptr;
  QLabel* outlook_ = nullptr;
  // What each list column needs so that no text is cut.
  std::array<int, 10> neededWidths_{};
};

}  // namespace tarimetar
