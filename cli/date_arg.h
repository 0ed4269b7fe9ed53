#pragma once

#include <string_view>

#include "common/datetime.h"

namespace tarimetar::cli {

// "YYYY-MM-DDTHH:MM:SS" with an optional ".m", ".mm" or ".mmm" fraction of a
// second, read as local wall-clock time. Throws UsageError naming `option`
// for anything else, including dates that do not exist (month 13, Feb 30).
DateTime ParseLocalDateTime(std::string_view text, std::string_view option);

}  // namespace tarimetar::cli
