/*
 * Builds a ReportFormat from the system locale: a long time format with its time-zone part
 * removed, the locale's short date format, and its decimal point when that is one ASCII character.
 * Otherwise the ReportFormat's own separator stays.
 */
#include "gui/info/report_locale.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace tarimetar {
namespace {

// The long format without its time zone: a logged time is local time.
QString LongTimeFormat() {
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  // Removes each run of t letters standing as a word, with any spaces or opening parenthesis
  // before it and a closing one after. For example, "HH:mm:ss t" becomes "HH:mm:ss".
  format.remove(QRegularExpression(QStringLiteral("[\\s(]*\\bt+\\b\\)?")));
  return format.trimmed();
}

}  // namespace

ReportFormat SystemReportFormat() {
  ReportFormat format;
  const QString timeFormat = LongTimeFormat();
  format.longTime = [timeFormat](const DateTimeParts& parts) {
    const QTime time(parts.hour, parts.minute, parts.second);
    return QLocale::system().toString(time, timeFormat).toStdString();
  };
  format.shortDate = [](const DateTimeParts& parts) {
    const QDate date(parts.year, parts.month, parts.day);
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
  };
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80) {
    format.decimalSeparator = static_cast<char>(point[0].unicode());
  }
  return format;
}

}  // namespace tarimetar
