#pragma once

#include "cli/cli.h"

namespace tarimetar::cli {

// tarimetar-cli dialup entries | status
int RunDialup(const std::vector<std::string>& args, Io& io);

}  // namespace tarimetar::cli
