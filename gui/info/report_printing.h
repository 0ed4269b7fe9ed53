#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace tarimetar {

// Prints the report's lines as plain text, one job, in a fixed-pitch font
// sized so that the widest line fits the page; lines that do not fit the
// rest of a page go on the next. False when the printer could not be used.
bool PrintReportLines(QPrinter& printer, const std::vector<std::string>& lines);

}  // namespace tarimetar
