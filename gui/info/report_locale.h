#pragma once

#include "domain/consumption/report_format.h"

namespace tarimetar {

// The system's long time format, short date format and decimal separator.
ReportFormat SystemReportFormat();

}  // namespace tarimetar
