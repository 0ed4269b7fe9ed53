// Shows one of the consumption and connect windows over a data directory,
// for looking at them: windows_preview info|statistika|connect <data dir>
// [<.lng file>]. Message boxes are answered Yes and written to stderr.
// windows_preview print <data dir> <file.pdf> prints the report to a PDF.
#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "app/connect/connect_view_model.h"
#include "app/consumption/consumption_view_model.h"
#include "gui/connect/connect_window.h"
#include "gui/info/info_window.h"
#include "gui/info/qt_process_launcher.h"
#include "gui/info/report_locale.h"
#include "gui/info/report_printing.h"
#include "gui/info/statistics_form.h"
#include "libs/lang/lng_file.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

// Looks texts up in an optional .lng file, under kLngTextsSection; with no file loaded, or with
// the key missing from the file, the built-in text is returned.
class LngTexts final : public TextSource {
 public:
  explicit LngTexts(std::optional<LngFile> file) : file_(std::move(file)) {}
  std::string GetLangText(std::string_view key, std::string_view builtin) const override {
    if (!file_) return std::string(builtin);
    return file_->Find(kLngTextsSection, key).value_or(std::string(builtin));
  }

 private:
  std::optional<LngFile> file_;
};

// Writes every message to stderr; Confirm always answers yes, so flows that ask a question go on
// without anyone at the screen.
class PrintedMessages final : public Messages {
 public:
  void Information(const std::string& text) override { std::fprintf(stderr, "box: %s\n", text.c_str()); }
  bool Confirm(const std::string& text) override {
    std::fprintf(stderr, "question: %s\n", text.c_str());
    return true;
  }
  void Beep() override {}
};

// Uses the real local time, while the tick count stays at 0.
class PreviewClock final : public Clock {
 public:
  DateTime Now() const override { return NowLocal(); }
  std::uint32_t TickCount() const override { return 0; }
};

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  using namespace tarimetar;
  QApplication app(argc, argv);
  // With fewer than two arguments the program exits with status 2 before anything is built.
  if (argc < 3) return 2;
  const std::string which = argv[1];
  const std::string dataDir = std::string(argv[2]) + "/";
  LngTexts texts(argc > 3 ? LngFile::Load(argv[3]) : std::nullopt);
  PrintedMessages messages;
  MemorySettingsStore settings;
  // Sample programs are stored as settings, among them a command with arguments and a quoted path
  // that contains a space.
  settings.Write("Program2", StoredValue::Text("/usr/bin/firefox --new-window"));
  settings.Write("Program3", StoredValue::Text("\"/opt/Mail Client/mailer\""));
  settings.Write("Program6", StoredValue::Text("/usr/bin/xterm -e irssi"));
  QtProcessLauncher launcher;
  FakeShell shell;
  PreviewClock clock;
  FakeDialupConnections dialup;
  ConsumptionViewModel info({texts, messages, settings, launcher, shell, clock},
                            {dataDir, dataDir}, SystemReportFormat());
  Tariff tariff;
  // The default tariff is loaded into a local object and the view model gets a pointer to it; both
  // live in main, so the tariff outlives the view model.
  LoadDefaultTariff(tariff);
  info.SetTariff(&tariff);
  ConnectViewModel connect({texts, messages, settings, dialup, launcher});
  std::unique_ptr<QDialog> window;
  // In print mode no window is shown: the report is loaded and its lines are printed to a PDF, and
  // the exit status is 1 when there are no lines or printing fails.
  if (which == "print") {
    info.Load();
    const auto lines = info.ConfirmPrint();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argc > 3 ? argv[3] : "printout.pdf"));
    return lines && PrintReportLines(printer, *lines) ? 0 : 1;
  }
  if (which == "info") {
    window = std::make_unique<TfrmInfo>(
        InfoWindowServices{info, texts, shell, "https://example.org/tarimetar/", {}});
  } else if (which == "statistika") {
    window = std::make_unique<TfrmStatistika>(texts, shell, "https://example.org/tarimetar/");
    // The window is owned by the unique_ptr, so deleting it on close as well would free it twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
  } else {
    // Any other first argument shows the connect window, with a fixed list of three entry names
    // and a callback that returns false.
    window = std::make_unique<TfrmInternet>(ConnectWindowServices{
        connect, [] { return std::vector<std::string>{"Iskon", "HTnet 0664", "Vikend ISDN"}; },
        [] { return false; }});
  }
  window->show();
  return app.exec();
}
