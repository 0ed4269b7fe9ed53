/*
 * Checks the HTML help pages against structure rules and the language files. The pages are read
 * from TARIMETAR_HELP_DIR and the language files from TARIMETAR_LNG_DIR. Each page must be a
 * complete HTML5 document in its language, whose in-page links all resolve to an id. Each menu
 * text from the matching language file, without accelerator marks and trailing dots, must appear
 * in the page verbatim.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing file yields an empty string, which the document test asserts against.
std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::string FromEnvironment(const char* name, const std::string& file) {
  const char* directory = std::getenv(name);
  // An unset variable leaves a path rooted at "/".
  return std::string(directory ? directory : "") + "/" + file;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    // Keeps the first capture group; the set drops duplicate ids or link targets.
    found.insert((*it)[1]);
  }
  return found;
}

// A menu text as the page writes it: without the accelerator mark and the
// trailing dots.
std::string MenuWording(std::string text) {
  // For example, "&Open..." becomes "Open", and every '&' is removed.
  std::erase(text, '&');
  if (text.ends_with("...")) text.resize(text.size() - 3);
  return text;
}

// The texts of the menu items of the counter's main window and tray.
std::vector<std::string> MenuTexts(const std::string& languageFile) {
  // Only menu keys, the tray's open item and the connection-type popup are taken; the whole line
  // must match.
  static const std::regex item(R"(^(IDS_MENU_\w+|IDS_SYSTEMTRAY_OPEN|IDS_POP_CONN_TYPE)=(.*)$)");
  std::vector<std::string> texts;
  std::istringstream lines(Contents(languageFile));
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, item)) texts.push_back(MenuWording(match[2]));
  }
  return texts;
}

struct Page {
  const char* help;
  const char* language;
  const char* lang;
};

const Page kPages[] = {{"tarimetar.html", "croatian.lng", "hr"},
                       {"tarimetar_en.html", "english.lng", "en"}};

TEST(HelpPagesTest, AreCompleteHtml5DocumentsWhoseLinksLead) {
  for (const Page& page : kPages) {
    const std::string html = Contents(FromEnvironment("TARIMETAR_HELP_DIR", page.help));
    ASSERT_FALSE(html.empty()) << page.help;
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>")) << page.help;
    EXPECT_NE(html.find(std::string("<html lang=\"") + page.lang + "\">"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos) << page.help;
    EXPECT_NE(html.find("</html>"), std::string::npos) << page.help;
    const auto ids = Matches(html, std::regex(R"re(id="([^"]+)")re"));
    // Every "#target" link must name an id present in the same page.
    for (const std::string& target : Matches(html, std::regex(R"re(href="#([^"]+)")re")))
      EXPECT_TRUE(ids.contains(target)) << page.help << " #" << target;
  }
}

TEST(HelpPagesTest, NameEveryMenuItemInTheirLanguage) {
  for (const Page& page : kPages) {
    const std::string html = Contents(FromEnvironment("TARIMETAR_HELP_DIR", page.help));
    const auto texts = MenuTexts(FromEnvironment("TARIMETAR_LNG_DIR", page.language));
    // More than 15 texts guards against a language file that matched nothing.
    ASSERT_GT(texts.size(), 15u) << page.language;
    for (const std::string& text : texts)
      EXPECT_NE(html.find(text), std::string::npos) << page.help << ": " << text;
  }
}

}  // namespace
