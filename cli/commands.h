#pragma once

#include <span>

#include "cli/cli.h"

// Every subcommand of tarimetar-cli. A new one lives in its own file and is
// listed in Commands().
namespace tarimetar::cli {

int RunCharge(const std::vector<std::string>& args, Io& io);
int RunImportReg(const std::vector<std::string>& args, Io& io);
int RunStatus(const std::vector<std::string>& args, Io& io);
int RunStats(const std::vector<std::string>& args, Io& io);

std::span<const Command> Commands();

}  // namespace tarimetar::cli
