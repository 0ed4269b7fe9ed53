#include "app/consumption/consumption_view_model.h"

#include <algorithm>

namespace tarimetar {
namespace {

std::optional<int> StoredInt(const SettingsStore& settings, std::string_view name) {
  const auto value = settings.Read(name);
  if (!value || value->kind != StoredValue::Kind::Dword) return std::nullopt;
  return static_cast<int>(value->dword);
}

}  // namespace

std::string CannotStartMessage(const TextSource& texts, const std::string& program,
                               const std::string& reason) {
  return texts.GetLangText("IDS_CANT_START_PROGRAM", "Ne mogu pokrenuti program") + " " +
         program + ":\n" + reason;
}

ConsumptionViewModel::ConsumptionViewModel(ConsumptionPorts ports, ConsumptionPaths paths,
                                           ReportFormat format)
    : ports_(ports), paths_(std::move(paths)), model_(ports.texts, std::move(format)) {}

std::string ConsumptionViewModel::Text(std::string_view key, std::string_view builtin) const {
  return ports_.texts.GetLangText(key, builtin);
}

WindowSize ConsumptionViewModel::RestoredSize(WindowSize current) const {
  return {StoredInt(ports_.settings, "InfoWidth").value_or(current.width),
          StoredInt(ports_.settings, "InfoHeight").value_or(current.height)};
}

void ConsumptionViewModel::StoreSize(WindowSize size) {
  ports_.settings.Write("InfoWidth", StoredValue::Dword(static_cast<std::uint32_t>(size.width)));
  ports_.settings.Write("InfoHeight", StoredValue::Dword(static_cast<std::uint32_t>(size.height)));
}

WindowSize ConsumptionViewModel::ClampToMinimum(WindowSize size) {
  return {std::max(size.width, kInfoMinimumSize.width),
          std::max(size.height, kInfoMinimumSize.height)};
}

std::array<int, kListColumns> ConsumptionViewModel::ColumnWidths(int listClientWidth) {
  std::array<int, kListColumns> widths{};
  const int share = listClientWidth / 11;
  std::fill(widths.begin(), widths.end() - 1, share);
  widths.back() = std::max(0, listClientWidth - 9 * share - 10);
  return widths;
}

void ConsumptionViewModel::Load() {
  if (model_.Load(paths_.dataDir)) return;
  ports_.messages.Information(
      Text("IDS_INFO_NO_INFO_FILE", "Ne postoji datoteka s informacijama o vezama") + "\n\r" +
      Text("IDS_INFO_NO_INFO_FILE1", "Ona će biti kreirana nakon logiranja prve sljedeće veze."));
}

std::size_t ConsumptionViewModel::ListRowCount() const {
  return std::max<std::size_t>(model_.RowCount(), 1);
}

std::string ConsumptionViewModel::ListCell(std::size_t row, int column) const {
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
  const std::string program = paths_.programDir + std::string(kStatisticsProgram);
  if (!ports_.shell.FileExists(program)) return StatisticsStart::NotInstalled;
  const LaunchOutcome outcome =
      ports_.launcher.Start(program, {LogFilePath(paths_.dataDir)}, paths_.programDir);
  if (outcome.started) return StatisticsStart::Started;
  ports_.messages.Information(
      CannotStartMessage(ports_.texts, std::string(kStatisticsProgram), outcome.error));
  return StatisticsStart::Failed;
}

void ConsumptionViewModel::OpenHelp() {
  const std::string help = paths_.programDir + Text("DESC_LANGUAGE_HELP", "tarimetar.hlp");
  if (!ports_.shell.FileExists(help)) {
    ports_.messages.Information(Text("IDS_HELP_NOT_INSTALLED", "Pomoć nije instalirana."));
    return;
  }
  ports_.shell.LaunchFile(help, "", paths_.programDir);
}

ConsumptionCaptions ConsumptionViewModel::Captions() const {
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
