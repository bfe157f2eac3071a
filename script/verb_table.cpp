/*
 * Builds one flat list of verb entries, the engine's first, then the extensions', then the absent
 * groups', and find() walks it from the front, so the earliest entry of a verb wins. An entry's
 * two pointers tell its origin: extension set, absent set, or neither for the engine. help()
 * filters the list by them and appends the wrapped query names, while absent_query() asks the
 * extensions and groups directly.
 */
#include "script/verb_table.h"

#include "script/script_command.h"

namespace bv {
namespace {

constexpr std::size_t help_form_width = 34;
constexpr std::size_t help_line_width = 100;

void add_help_row(std::string& out, const HelpRow& row) {
  if (row.form.empty()) return;
  std::string line = "  " + std::string(row.form);
  if (!row.says.empty()) {
    // The text starts after 36 characters: a 10-character form makes a 12-character line, padded
    // with 24 spaces. A 40-character form is already past that and gets one space.
    line.resize(std::max(line.size() + 1, 2 + help_form_width), ' ');
    line += row.says;
  }
  out += line + "\n";
}

void add_help_rows(std::string& out, const ScriptVerb& verb) {
  add_help_row(out, verb.help);
  add_help_row(out, verb.more_help);
}

// "a, b, c" items, wrapped before a line would pass the width; continued lines indented.
void add_wrapped(std::string& out, std::string_view head, const std::vector<std::string>& items) {
  std::string line(head);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
    // An item too long for the width still goes out whole, on a line of its own.
    if (line.size() + 1 + item.size() > help_line_width) {
      out += line + "\n";
      line = " ";
    }
    line += " " + item;
  }
  out += line;
}

void split_items(std::string_view text, std::vector<std::string>& items) {
  while (!text.empty()) {
    const std::size_t comma = text.find(", ");
    items.emplace_back(text.substr(0, comma));
    // Must end before npos + 2, which wraps to 1 and would add the last item again without its
    // first character.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 2);
  }
}

}  // namespace

VerbTable::VerbTable(std::vector<ScenarioExtension*> extensions, std::vector<AbsentVerbs> absent)
    : m_extensions(std::move(extensions)), m_absent(std::move(absent)) {
  for (const ScriptVerb& row : script_verbs()) m_entries.push_back({&row, nullptr, nullptr});
  for (ScenarioExtension* extension : m_extensions)
    for (const ScriptVerb& row : extension->verbs())
      m_entries.push_back({&row, extension, nullptr});
  // Walks m_absent, not the parameter, which the move has emptied, because entries keep the
  // groups' addresses. find() sees the entries added so far, so a verb in two groups belongs to
  // the first.
  for (const AbsentVerbs& group : m_absent) {
    for (const ScriptVerb& row : group.verbs)
      if (find(row.verb) == nullptr) m_entries.push_back({&row, nullptr, &group});
  }
  for (const Entry& entry : m_entries) m_names.emplace_back(entry.row->verb);
}

const VerbTable::Entry* VerbTable::find(std::string_view verb) const {
  for (const Entry& entry : m_entries)
    if (entry.row->verb == verb) return &entry;
  return nullptr;
}

const AbsentVerbs* VerbTable::absent_query(std::string_view query) const {
  for (const ScenarioExtension* extension : m_extensions)
    if (extension->takes_query(query)) return nullptr;
  for (const AbsentVerbs& group : m_absent)
    for (const std::string_view prefix : group.query_prefixes)
      if (query.starts_with(prefix)) return &group;
  return nullptr;
}

std::vector<std::string_view> VerbTable::taken() const {
  std::vector<std::string_view> verbs;
  for (const Entry& entry : m_entries)
    if (entry.absent == nullptr) verbs.push_back(entry.row->verb);
  return verbs;
}

std::string VerbTable::help() const {
  std::string out = "lines (docs/scenarios.md has them all):\n";
  for (const Entry& entry : m_entries)
    if (entry.extension == nullptr && entry.absent == nullptr && !entry.row->looks)
      add_help_rows(out, *entry.row);
  for (const Entry& entry : m_entries)
    if (entry.extension != nullptr) add_help_rows(out, *entry.row);
  for (const Entry& entry : m_entries)
    if (entry.extension == nullptr && entry.absent == nullptr && entry.row->looks)
      add_help_rows(out, *entry.row);
  std::vector<std::string> queries;
  split_items(engine_queries_help(), queries);
  for (const ScenarioExtension* extension : m_extensions)
    split_items(extension->queries_help(), queries);
  add_wrapped(out, "queries:", queries);
  return out;
}

}  // namespace bv
