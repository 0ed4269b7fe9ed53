#pragma once

#include <string>

#include "common/datetime.h"

namespace tarimetar::testing {

// A realistic connection log over ten years: five connection types used on
// evenings more than mornings, with transfer records. Written as
// dir/veza.dat and dir/veza.stt; returns the log's path.
std::string WriteSampleLog(const std::string& dir);

// The sample's first and last day.
DateTime SampleLogStart();
DateTime SampleLogEnd();

}  // namespace tarimetar::testing
