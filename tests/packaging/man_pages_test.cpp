// The manual page of tarimetar-cli and the program's own --help must not
// drift apart: every command the program lists has a section in the page,
// and each section names exactly the options that command's --help names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/run_cli.h"

namespace tarimetar {
namespace {

using testing::RunCli;

std::string ManPageSource() {
  const char* path = std::getenv("TARIMETAR_CLI_MANPAGE");
  std::ifstream in(path ? path : "");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page as plain text: troff's escaped minus signs become '-'.
std::string Unescaped(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::set<std::string> Options(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator();
       ++it) {
    found.insert(it->str());
  }
  found.erase("--help");  // every command answers it; the page says so once
  return found;
}

std::set<std::string> CommandNames() {
  const auto run = RunCli({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  std::set<std::string> names;
  std::istringstream lines(run.out.substr(run.out.find("Commands:")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (line.rfind("  ", 0) != 0) break;
    names.insert(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

// The text of the page's ".SS name" section, up to the next section.
std::string Section(const std::string& page, const std::string& name) {
  const std::string heading = ".SS " + name + "\n";
  const auto begin = page.find(heading);
  if (begin == std::string::npos) return {};
  const auto end = page.find("\n.S", begin + heading.size());
  return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(ManPageTest, EveryCommandHasASectionNamingItsOptions) {
  const std::string page = Unescaped(ManPageSource());
  ASSERT_FALSE(page.empty()) << "the manual page source was not found";
  const auto names = CommandNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string section = Section(page, name);
    ASSERT_FALSE(section.empty()) << "no section for the command";
    const auto help = RunCli({name, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(Options(section), Options(help.out));
  }
}

TEST(ManPageTest, NoSectionForACommandThatDoesNotExist) {
  const std::string page = Unescaped(ManPageSource());
  const auto names = CommandNames();
  const auto commands = page.find(".SH COMMANDS");
  const auto end = page.find("\n.SH ", commands + 1);
  std::istringstream lines(page.substr(commands, end - commands));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(".SS ", 0) == 0) {
      EXPECT_TRUE(names.count(line.substr(4))) << line;
    }
  }
}

}  // namespace
}  // namespace tarimetar
