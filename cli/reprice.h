#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tarimetar::cli {

// tarimetar-cli reprice: the logged connections charged again under every
// plan of the tariff.
int RunReprice(const std::vector<std::string>& args, Io& io);

}  // namespace tarimetar::cli
