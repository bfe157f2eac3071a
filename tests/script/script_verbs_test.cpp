#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "script/script_command.h"

namespace bv {
namespace {

// The rows of docs/scenarios.md's tables of lines: from "## Language" to "## Queries".
std::vector<std::string> documented_line_rows() {
  std::ifstream file(std::string(BEATVOLT_SOURCE_DIR) + "/docs/scenarios.md");
  std::vector<std::string> rows;
  bool in_language = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("## ")) in_language = line == "## Language";
    if (in_language && line.starts_with("| `")) rows.push_back(line);
  }
  return rows;
}

std::string first_cell(const std::string& row) {
  return row.substr(2, row.find(" | ", 2) - 2);
}

TEST(ScriptVerbs, EachVerbIsDocumentedWithItsUsageAndListedByHelp) {
  const std::vector<std::string> rows = documented_line_rows();
  ASSERT_FALSE(rows.empty());
  const std::string help = language_help();
  for (const ScriptVerb& verb : script_verbs()) {
    const std::string usage = "`" + std::string(verb.usage) + "`";
    bool documented = false;
    for (const std::string& row : rows)
      documented = documented || first_cell(row).find(usage) == 0 ||
                   first_cell(row).find(", " + usage) != std::string::npos;
    EXPECT_TRUE(documented) << usage << " has no row in docs/scenarios.md";
    // A row of help starts with the verb, or has it after another's ("frames N | seconds S").
    const std::string word = std::string(verb.verb) + " ";
    if (verb.verb != "help") {
      EXPECT_TRUE(help.find("  " + word) != std::string::npos ||
                  help.find("| " + word) != std::string::npos)
          << verb.verb << " is missing from help";
    }
  }
}

TEST(ScriptVerbs, EachDocumentedLineIsAVerbOfTheEngineOrOfAnExtension) {
  std::set<std::string> known{"ads", "share", "screenshot", "invariants"};  // the extensions'
  for (const ScriptVerb& verb : script_verbs()) known.emplace(verb.verb);
  for (const std::string& row : documented_line_rows()) {
    const std::string cell = first_cell(row);
    const std::string verb = cell.substr(1, cell.find_first_of(" `", 1) - 1);
    EXPECT_TRUE(known.count(verb))
        << "docs/scenarios.md documents \"" << verb << "\", a line no parser knows: " << row;
  }
}

}  // namespace
}  // namespace bv
