/*
 * Backs the consumption window. The window size is stored in the settings, and the list is laid
 * out from its width. The report rows come from the ConsumptionModel after Load, and save, print
 * and delete each ask first. Other commands launch the statistics viewer and the help file. A
 * monthly outlook is built from the loaded log records. Nothing in the list or the outlook has
 * data until Load has found a log. The outlook reprices the last full month only when SetTariff
 * has supplied a tariff that has connection types.
 */
#include "app/consumption/consumption_view_model.h"

#include <algorithm>

namespace tarimetar {
namespace {

// Only a Dword value counts; anything else gives no value, so the caller keeps its own fallback.
std::optional<int> StoredInt(const SettingsStore& settings, std::string_view name) {
  const auto value = settings.Read(name);
  if (!value || value->kind != StoredValue::Kind::Dword) return std::nullopt;
  return static_cast<int>(value->dword);
}

// A half-open span: start is the first day of the month and end the first day of the next.
struct MonthSpan {
  int year = 0;
  int month = 0;
  DateTime start = 0;
  DateTime end = 0;  // the next month's start
};

MonthSpan MonthOf(int year, int month) {
  // December rolls over: MonthOf(y, 12) ends at January 1 of y + 1.
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  return {year, month, EncodeDate(year, month, 1), EncodeDate(nextYear, nextMonth, 1)};
}

MonthSpan MonthBefore(const MonthSpan& month) {
  // January steps back to December of the year before.
  return month.month == 1 ? MonthOf(month.year - 1, 12) : MonthOf(month.year, month.month - 1);
}

// Because end is excluded, a connection starting exactly at the next month's start counts for the
// next month only.
bool Within(const MonthSpan& month, DateTime start) { return start >= month.start && start < month.end; }

// At the very start of the month nothing has elapsed: the projection is
// then what was spent, not a division by zero.
double Projection(double costSoFar, const MonthSpan& month, DateTime now) {
  const double elapsed = now - month.start;
  // The negated test also returns costSoFar when elapsed is NaN.
  if (!(elapsed > 0)) return costSoFar;
  // If 10 units of cost were spent over 10 of a month's 30 units, the projection is 10 / 10 * 30 =
  // 30; capping elapsed at the month's length makes a later now project no more than what was
  // spent.
  return costSoFar / std::min(elapsed, month.end - month.start) * (month.end - month.start);
}

// The month has no leading zero: month 3 of year y gives "3/y".
std::string MonthLabel(int year, int month) { return std::to_string(month) + "/" + std::to_string(year); }

}  // namespace

std::string CannotStartMessage(const TextSource& texts, const std::string& program,
                               const std::string& reason) {
  // For example "<text> trstat:\n<reason>", with the reason on its own line.
  return texts.GetLangText("IDS_CANT_START_PROGRAM", "Ne mogu pokrenuti program") + " " +
         program + ":\n" + reason;
}

ConsumptionViewModel::ConsumptionViewModel(ConsumptionPorts ports, ConsumptionPaths paths,
                                           ReportFormat format)
    : ports_(ports),
      paths_(std::move(paths)),
      decimalSeparator_(format.decimalSeparator),
      model_(ports.texts, std::move(format)) {}

std::string ConsumptionViewModel::Text(std::string_view key, std::string_view builtin) const {
  return ports_.texts.GetLangText(key, builtin);
}

WindowSize ConsumptionViewModel::RestoredSize(WindowSize current) const {
  // Each dimension falls back separately, so a stored width with no stored height still keeps the
  // current height.
  return {StoredInt(ports_.settings, "InfoWidth").value_or(current.width),
          StoredInt(ports_.settings, "InfoHeight").value_or(current.height)};
}

void ConsumptionViewModel::StoreSize(WindowSize size) {
  ports_.settings.Write("InfoWidth", StoredValue::Dword(static_cast<std::uint32_t>(size.width)));
  ports_.settings.Write("InfoHeight", StoredValue::Dword(static_cast<std::uint32_t>(size.height)));
}

WindowSize ConsumptionViewModel::ClampToMinimum(WindowSize size) {
  // Each dimension is raised on its own: {500, 400} becomes {626, 400}.
  return {std::max(size.width, kInfoMinimumSize.width),
          std::max(size.height, kInfoMinimumSize.height)};
}

std::array<int, kListColumns> ConsumptionViewModel::ColumnWidths(int listClientWidth) {
  std::array<int, kListColumns> widths{};
  // For a client width of 1100, share is 100, the shared columns get 100 each, and the last gets
  // 1100 - 900 - 10 = 190. A width of 5 gives share 0 and a last column clamped from -5 to 0.
  const int share = listClientWidth / 11;
  std::fill(widths.begin(), widths.end() - 1, share);
  widths.back() = std::max(0, listClientWidth - 9 * share - 10);
  return widths;
}

void ConsumptionViewModel::Load() {
  if (model_.Load(paths_.dataDir)) return;
  // Reached when the model cannot load the log; the message says the file will be created with the
  // next logged connection.
  ports_.messages.Information(
      Text("IDS_INFO_NO_INFO_FILE", "Ne postoji datoteka s informacijama o vezama") + "\n\r" +
      Text("IDS_INFO_NO_INFO_FILE1", "Ona će biti kreirana nakon logiranja prve sljedeće veze."));
}

std::size_t ConsumptionViewModel::ListRowCount() const {
  // Never zero, so an empty report still shows one empty row.
  return std::max<std::size_t>(model_.RowCount(), 1);
}

std::string ConsumptionViewModel::ListCell(std::size_t row, int column) const {
  // Rows past the model's count, such as that placeholder row, give empty cells.
  if (row >= model_.RowCount()) return {};
  return model_.Cell(row, column);
}

bool ConsumptionViewModel::IsConnectionRow(std::size_t row) const {
  return row < model_.RowCount() && model_.Kind(row) == RowKind::Connection;
}

std::array<std::pair<std::string, std::string>, kTotalsRows> ConsumptionViewModel::Totals() const {
  return model_.TotalsGrid();
}

bool ConsumptionViewModel::SaveExport() {
  // False both when the user declines and when the write fails; only a failed write is reported.
  if (!ports_.messages.Confirm(
          Text("IDS_INFO_SAVELOG", "Snimiti podatke o vezama u datoteku veze.txt?"))) {
    return false;
  }
  if (model_.SaveTextExport(paths_.dataDir, ports_.clock.Now())) return true;
  ports_.messages.Information(Text("IDS_INFO_CANT_SAVE", "Ne mogu snimiti datoteku veze.txt"));
  return false;
}

std::optional<std::vector<std::string>> ConsumptionViewModel::ConfirmPrint() const {
  if (!ports_.messages.Confirm(Text("IDS_INFO_PRINTLOG", "Otisnuti podatke o vezama?"))) {
    return std::nullopt;
  }
  // Only builds the printout's lines; the caller does the printing.
  return model_.ExportLines(ExportTarget::Printout, ports_.clock.Now());
}

bool ConsumptionViewModel::DeleteLog() {
  if (!ports_.messages.Confirm(Text("IDS_INFO_DELETE_FILE",
                                    "Da li ste sigurni da želite obrisati podatke o vezama? "
                                    "Nije preporučljivo."))) {
    return false;
  }
  // The model deletes under the writer's exclusive lock, so a connection
  // being appended at this moment lands in a new log rather than being lost.
  if (model_.DeleteLog(paths_.dataDir)) return true;
  ports_.messages.Information(Text("IDS_INFO_CANT_DELETE1", "Ne mogu obrisati datoteku") + "\n\r" +
                              Text("IDS_INFO_CANT_DELETE2", "Možda ne postoji ili je zaštićena"));
  return false;
}

StatisticsStart ConsumptionViewModel::StartStatistics() {
  // programDir must end in '/' for this concatenation.
  const std::string program = paths_.programDir + std::string(kStatisticsProgram);
  // A missing viewer is answered NotInstalled without any message; the caller decides what to
  // show.
  if (!ports_.shell.FileExists(program)) return StatisticsStart::NotInstalled;
  const LaunchOutcome outcome =
      ports_.launcher.Start(program, {LogFilePath(paths_.dataDir)}, paths_.programDir);
  if (outcome.started) return StatisticsStart::Started;
  ports_.messages.Information(
      CannotStartMessage(ports_.texts, std::string(kStatisticsProgram), outcome.error));
  return StatisticsStart::Failed;
}

void ConsumptionViewModel::OpenHelp() {
  // The help file's name comes from the language texts, so each language can name its own file.
  const std::string help = paths_.programDir + Text("DESC_LANGUAGE_HELP", "tarimetar.hlp");
  if (!ports_.shell.FileExists(help)) {
    ports_.messages.Information(Text("IDS_HELP_NOT_INSTALLED", "Pomoć nije instalirana."));
    return;
  }
  ports_.shell.LaunchFile(help, "", paths_.programDir);
}

std::optional<MonthOutlook> ConsumptionViewModel::Outlook() const {
  if (!model_.HasLog()) return std::nullopt;
  const DateTime now = ports_.clock.Now();
  const DateTimeParts today = DecodeDateTime(now);
  const MonthSpan current = MonthOf(today.year, today.month);
  const MonthSpan last = MonthBefore(current);
  MonthOutlook outlook;
  outlook.year = current.year;
  outlook.month = current.month;
  outlook.lastYear = last.year;
  outlook.lastMonth = last.month;
  std::optional<Repricer> repricer;
  // Repricing happens only when a tariff with at least one connection type is set.
  if (tariff_ != nullptr && !tariff_->ConnectionTypes.empty()) repricer.emplace(*tariff_);
  for (const LogRecord& record : model_.Records()) {
    // Every logged record is placed by its start time alone, so a connection spanning midnight at
    // a month's end counts wholly for the month it began in.
    if (Within(current, record.start)) outlook.costSoFar += record.cost;
    if (repricer && Within(last, record.start)) repricer->Add(record.start, record.end, record.cost);
  }
  outlook.projection = Projection(outlook.costSoFar, current, now);
  // Without last-month connections, cheapest stays empty and OutlookLines leaves out the plan
  // line.
  if (repricer && repricer->Counted() > 0) {
    const std::vector<PlanTotals> totals = repricer->Totals();
    if (!totals.empty()) {
      // The first entry of Totals() is the one shown as the cheapest plan, with what the last
      // month actually cost beside it.
      outlook.cheapest = totals.front();
      outlook.cheapestName = PlanName(*tariff_, totals.front().plan);
      outlook.lastMonthPaid = repricer->Paid();
    }
  }
  return outlook;
}

std::vector<std::string> ConsumptionViewModel::OutlookLines() const {
  const auto outlook = Outlook();
  if (!outlook) return {};
  // Money is formatted with the report's own decimal separator, the same one ConsumptionModel got
  // at construction.
  const char separator = decimalSeparator_;
  std::vector<std::string> lines{
      Text("IDS_INFO_MONTH_SO_FAR", "Ovaj mjesec do sada") + ": " +
      FormatMoney(outlook->costSoFar, separator) + ", " +
      Text("IDS_INFO_MONTH_PROJECTION", "procjena za cijeli mjesec") + ": " +
      FormatMoney(outlook->projection, separator)};
  // The second line appears only when a cheapest plan was found.
  if (outlook->cheapest) {
    lines.push_back(Text("IDS_INFO_CHEAPEST_PLAN", "Najjeftiniji plan za") + " " +
                    MonthLabel(outlook->lastYear, outlook->lastMonth) + ": " + outlook->cheapestName +
                    ", " + FormatMoney(outlook->cheapest->cost, separator) + " (" +
                    Text("IDS_INFO_PLAN_PAID", "plaćeno") + " " +
                    FormatMoney(outlook->lastMonthPaid, separator) + ")");
  }
  return lines;
}

ConsumptionCaptions ConsumptionViewModel::Captions() const {
  // Each caption falls back to its built-in text when the language source has no entry for the
  // key.
  return {Text("IDS_INFO_CAPTION", "Informacije o potrošnji"),
          Text("IDS_INFO_DELETE_LOG", "Obriši podatke o vezama"),
          Text("IDS_INFO_SAVE", "Snimi u veze.txt"),
          Text("IDS_INFO_HELP", "Pomoć"),
          Text("IDS_INFO_PRINT", "Otisni podatke o vezama"),
          Text("IDS_INFO_INFO", "Info o programu"),
          Text("IDS_INFO_OK", "OK"),
          Text("IDS_MENU_INFO_STAT", "&Statistika..."),
          Text("MAIN_FONT_NAME", "Arial")};
}

}  // namespace tarimetar
