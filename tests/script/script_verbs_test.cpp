#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "hosts/scenario_controls.h"
#include "hosts/screen_lines.h"
#include "script/script_command.h"
#include "script/verb_table.h"
#include "testing/monkey_extension.h"

namespace bv {
namespace {

// The rows of docs/scenarios.md's tables of lines: from "## Language" to "## Queries", and the
// window's ("## Scripts in the window"), queries left out; `\|` read as `|`.
std::vector<std::string> documented_line_rows() {
  std::ifstream file(std::string(BEATVOLT_SOURCE_DIR) + "/docs/scenarios.md");
  std::vector<std::string> rows;
  bool in_lines = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("## "))
      in_lines = line == "## Language" || line.starts_with("## Scripts in the window");
    if (!in_lines || !line.starts_with("| `")) continue;
    const std::string first_word = line.substr(3, line.find_first_of(" `", 3) - 3);
    if (first_word.find('.') != std::string::npos) continue;  // a query
    for (std::size_t bar = line.find("\\|"); bar != std::string::npos; bar = line.find("\\|", bar))
      line.erase(bar, 1);
    rows.push_back(line);
  }
  return rows;
}

std::string first_cell(const std::string& row) {
  return row.substr(2, row.find(" | ", 2) - 2);
}

// An extension that is only its rows: the language's table without the services behind it.
class Rows final : public ScenarioExtension {
 public:
  explicit Rows(std::span<const ScriptVerb> rows) : m_rows(rows) {}
  std::span<const ScriptVerb> verbs() const override { return m_rows; }
  bool takes_query(std::string_view /*name*/) const override { return false; }
  std::optional<std::string> query(std::string_view /*name*/) const override {
    return std::nullopt;
  }

 private:
  std::span<const ScriptVerb> m_rows;
};

// Every verb of the language: the engine's and every extension's.
struct Language {
  Rows ads{ads_verbs()};
  Rows share{share_verbs()};
  Rows screen{screenshot_and_window_verbs()};
  Rows invariants{invariants_verbs()};
  VerbTable table{{&ads, &share, &screen, &invariants}};
};

TEST(ScriptVerbs, EachVerbIsDocumentedWithItsUsageAndListedByHelp) {
  const std::vector<std::string> rows = documented_line_rows();
  ASSERT_FALSE(rows.empty());
  const Language language;
  const std::string help = language.table.help();
  for (const std::string_view verb : language.table.taken()) {
    const ScriptVerb& row = *language.table.find(verb)->row;
    const std::string usage = "`" + std::string(row.usage) + "`";
    bool documented = false;
    for (const std::string& documented_row : rows)
      documented = documented || first_cell(documented_row).find(usage) == 0 ||
                   first_cell(documented_row).find(", " + usage) != std::string::npos;
    EXPECT_TRUE(documented) << usage << " has no row in docs/scenarios.md";
    // A row of help starts with the verb, or has it after another's ("frames N | seconds S").
    const std::string word = std::string(verb) + " ";
    if (verb != "help") {
      EXPECT_TRUE(help.find("  " + word) != std::string::npos ||
                  help.find("| " + word) != std::string::npos ||
                  help.find("  " + std::string(verb) + "\n") != std::string::npos)
          << verb << " is missing from help";
    }
  }
}

TEST(ScriptVerbs, EachDocumentedLineIsAVerbOfTheEngineOrOfAnExtension) {
  const Language language;
  for (const std::string& row : documented_line_rows()) {
    const std::string cell = first_cell(row);
    const std::string verb = cell.substr(1, cell.find_first_of(" `", 1) - 1);
    EXPECT_NE(language.table.find(verb), nullptr)
        << "docs/scenarios.md documents \"" << verb << "\", a line no parser knows: " << row;
  }
}

}  // namespace
}  // namespace bv
