#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/consumption/consumption_model.h"
#include "domain/plans/repricing.h"
#include "domain/ports/clock.h"
#include "domain/ports/messages.h"
#include "domain/ports/process_launcher.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/shell.h"
#include "domain/ports/text_source.h"

// Everything the consumption window shows and every command it offers: the
// report by month, the totals, which buttons work, the questions and
// messages, the stored window size. The window only renders it.
namespace tarimetar {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

inline constexpr WindowSize kInfoMinimumSize{626, 320};
inline constexpr std::string_view kStatisticsProgram = "trstat";

struct ConsumptionPorts {
  const TextSource& texts;
  Messages& messages;
  SettingsStore& settings;
  ProcessLauncher& launcher;
  Shell& shell;  // the help file and the file checks
  const Clock& clock;
};

struct ConsumptionPaths {
  std::string dataDir;     // where "veza.dat", "veza.stt" and "veze.txt" lie
  std::string programDir;  // where "trstat" and the help file lie, with a trailing '/'
};

// The current month so far and the plan that would have been cheapest for
// the last full month.
struct MonthOutlook {
  int year = 0;
  int month = 0;
  double costSoFar = 0;   // logged cost of the connections started this month
  double projection = 0;  // costSoFar / elapsed part of the month * its length
  int lastYear = 0;
  int lastMonth = 0;
  std::optional<PlanTotals> cheapest;  // none without a tariff or connections
  std::string cheapestName;
  double lastMonthPaid = 0;
};

enum class StatisticsStart { Started, NotInstalled, Failed };

struct ConsumptionCaptions {
  std::string window, deleteLog, save, help, print, about, ok, statistics, fontName;
};

class ConsumptionViewModel {
 public:
  ConsumptionViewModel(ConsumptionPorts ports, ConsumptionPaths paths, ReportFormat format = {});

  // "InfoWidth" and "InfoHeight", each falling back to the current size.
  WindowSize RestoredSize(WindowSize current) const;
  void StoreSize(WindowSize size);
  static WindowSize ClampToMinimum(WindowSize size);
  // Columns 0 to 8 share an eleventh of the list each; the last takes the
  // rest less 10 pixels.
  static std::array<int, kListColumns> ColumnWidths(int listClientWidth);

  // Reads both files and rebuilds the report; without a log the user is
  // told that it will be created.
  void Load();
  const ConsumptionModel& Report() const { return model_; }
  // Print, save and delete work exactly while a log is loaded.
  bool FileButtonsEnabled() const { return model_.HasLog(); }

  // The list below its header: the report's rows, or one empty row when
  // there are none.
  std::size_t ListRowCount() const;
  std::string ListCell(std::size_t row, int column) const;
  bool IsConnectionRow(std::size_t row) const;
  std::array<std::string, kListColumns> HeaderTexts() const { return model_.HeaderTexts(); }
  std::array<std::pair<std::string, std::string>, kTotalsRows> Totals() const;

  // Asks, then writes "veze.txt"; a failed write is reported. True when written.
  bool SaveExport();
  // Asks; the printout's lines when the answer is Yes.
  std::optional<std::vector<std::string>> ConfirmPrint() const;
  // Asks, then deletes the log; a failure is reported and changes nothing.
  bool DeleteLog();
  // Starts the statistics viewer from the program directory with the log's
  // path; a start that fails is reported with its reason.
  StatisticsStart StartStatistics();
  void OpenHelp();

  // The tariff the last month is repriced with; none leaves that line out.
  void SetTariff(const Tariff* tariff) { tariff_ = tariff; }
  // Nothing without a log.
  std::optional<MonthOutlook> Outlook() const;
  // The one or two lines the window shows under the list; none without a log.
  std::vector<std::string> OutlookLines() const;

  ConsumptionCaptions Captions() const;
  std::string Text(std::string_view key, std::string_view builtin) const;

 private:
  ConsumptionPorts ports_;
  ConsumptionPaths paths_;
  char decimalSeparator_;
  ConsumptionModel model_;
  const Tariff* tariff_ = nullptr;
};

// "<text> <program>: <reason>", the message of a program that did not start.
std::string CannotStartMessage(const TextSource& texts, const std::string& program,
                               const std::string& reason);

}  // namespace tarimetar
