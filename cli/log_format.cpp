// The logged connections as CSV and JSON, for spreadsheets and scripts.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "cli/log_commands.h"
#include "cli/report.h"

namespace tarimetar::cli {
namespace {

constexpr std::array<std::string_view, 9> kFields = {
    "start", "end", "duration_seconds", "cost", "impulses", "type", "received", "sent", "speed"};

constexpr std::size_t kTypeField = 5;

// One connection's values as text, in the order of kFields; an empty text
// is unknown, except for the type, whose empty name is "no type".
using Values = std::array<std::string, kFields.size()>;

std::string IsoDateTime(DateTime value) {
  if (!IsValidDateTime(value)) return {};
  const DateTimeParts p = DecodeDateTime(value);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return buffer;
}

// The shortest text that reads back as the same double.
std::string ExactNumber(double value) {
  if (!std::isfinite(value)) return {};
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Seconds(double days) {
  const double seconds = days * kSecondsPerDay;
  if (!std::isfinite(seconds)) return {};
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

Values ValuesOf(const LogRecord& record, const TransferRecord* transfer, const std::string& nameUtf8) {
  Values v = {IsoDateTime(record.start), IsoDateTime(record.end),
              Seconds(record.end - record.start), ExactNumber(record.cost),
              std::to_string(record.impulses), nameUtf8};
  if (transfer) {
    v[6] = std::to_string(transfer->received);
    v[7] = std::to_string(transfer->sent);
    v[8] = std::to_string(transfer->speed);
  }
  return v;
}

// Control characters other than the line ends RFC 4180 quotes show as '?':
// an ESC or NUL in a type name must not reach a terminal or a spreadsheet.
std::string WithoutControls(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\r' && c != '\n') || u == 0x7F) c = '?';
  }
  return out;
}

// A text a spreadsheet would take for a formula (=, +, -, @, or a tab or CR
// before one) gets a leading apostrophe, so it is shown as text; only the
// type, the one free text, needs it: numbers stay numbers.
std::string NeutralisedFormula(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
    return text;
  }
  return "'" + text;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n'") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

ConnectionsWriter::ConnectionsWriter(std::ostream& out, ConnectionsFormat format)
    : out_(out), format_(format) {}

void ConnectionsWriter::Begin() {
  if (begun_) return;
  begun_ = true;
  if (format_ == ConnectionsFormat::Json) {
    out_ << '[';
    return;
  }
  for (std::size_t f = 0; f < kFields.size(); ++f) out_ << (f ? "," : "") << kFields[f];
  out_ << "\r\n";
}

void ConnectionsWriter::Add(const LogRecord& record, const TransferRecord* transfer,
                            const std::string& nameUtf8) {
  Begin();
  Values v = ValuesOf(record, transfer, nameUtf8);
  if (format_ == ConnectionsFormat::Csv) {
    v[kTypeField] = NeutralisedFormula(WithoutControls(v[kTypeField]));
    for (std::size_t f = 0; f < kFields.size(); ++f) out_ << (f ? "," : "") << CsvField(v[f]);
    out_ << "\r\n";
  } else {
    out_ << (rows_ ? ",\n  {" : "\n  {");
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      out_ << (f ? ", " : "") << JsonString(std::string(kFields[f])) << ": ";
      if (f == kTypeField) {
        out_ << JsonString(v[f]);
      } else if (v[f].empty()) {
        out_ << "null";
      } else {
        out_ << (f <= 1 ? JsonString(v[f]) : v[f]);  // the date-times are texts
      }
    }
    out_ << '}';
  }
  ++rows_;
}

void ConnectionsWriter::Finish() {
  Begin();
  if (format_ == ConnectionsFormat::Json) out_ << (rows_ == 0 ? "]\n" : "\n]\n");
}

namespace {

std::string WriteAll(const ConsumptionModel& model, ConnectionsFormat format) {
  std::ostringstream out;
  ConnectionsWriter writer(out, format);
  for (std::size_t i = 0; i < model.Records().size(); ++i) {
    writer.Add(model.Records()[i], model.TransferFor(i), model.NameUtf8(i));
  }
  writer.Finish();
  return std::move(out).str();
}

}  // namespace

std::string ConnectionsCsv(const ConsumptionModel& model) { return WriteAll(model, ConnectionsFormat::Csv); }

std::string ConnectionsJson(const ConsumptionModel& model) { return WriteAll(model, ConnectionsFormat::Json); }

}  // namespace tarimetar::cli
