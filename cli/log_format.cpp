// The logged connections as CSV and JSON, for spreadsheets and scripts.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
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

Values ValuesOf(const ConsumptionModel& model, std::size_t i) {
  const LogRecord& record = model.Records()[i];
  const TransferRecord* transfer = model.TransferFor(i);
  Values v = {IsoDateTime(record.start), IsoDateTime(record.end),
              Seconds(record.end - record.start), ExactNumber(record.cost),
              std::to_string(record.impulses), model.NameUtf8(i)};
  if (transfer) {
    v[6] = std::to_string(transfer->received);
    v[7] = std::to_string(transfer->sent);
    v[8] = std::to_string(transfer->speed);
  }
  return v;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string ConnectionsCsv(const ConsumptionModel& model) {
  std::string csv;
  for (std::size_t f = 0; f < kFields.size(); ++f) csv.append(f ? "," : "").append(kFields[f]);
  csv += "\r\n";
  for (std::size_t i = 0; i < model.Records().size(); ++i) {
    const Values v = ValuesOf(model, i);
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      csv.append(f ? "," : "").append(CsvField(v[f]));
    }
    csv += "\r\n";
  }
  return csv;
}

std::string ConnectionsJson(const ConsumptionModel& model) {
  std::string json = "[";
  for (std::size_t i = 0; i < model.Records().size(); ++i) {
    const Values v = ValuesOf(model, i);
    json += i ? ",\n  {" : "\n  {";
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      json.append(f ? ", " : "").append(JsonString(std::string(kFields[f]))).append(": ");
      if (f == kTypeField) {
        json += JsonString(v[f]);
      } else if (v[f].empty()) {
        json += "null";
      } else {
        json += f <= 1 ? JsonString(v[f]) : v[f];  // the date-times are texts
      }
    }
    json += "}";
  }
  return json + (model.Records().empty() ? "]\n" : "\n]\n");
}

}  // namespace tarimetar::cli
