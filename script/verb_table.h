#pragma once
// VerbTable: the verbs a session's lines may start with, each with its usage and help rows: the
// engine's (script/script_command.h), then its extensions' (ScenarioExtension::verbs), and the
// verbs and queries of the language this session lacks, each with why (a window's line in a
// headless run).
// It drives parsing, the did-you-mean of an unknown verb, `help`, the console's completion and a
// test against docs/scenarios.md. The extensions outlive it. Main loop only.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/scenario_extension.h"
#include "script/script_verb.h"

namespace bv {

// Verbs and queries of the language a session has no extension for, and the problem a line or a
// query of them is.
struct AbsentVerbs {
  std::span<const ScriptVerb> verbs;
  std::function<std::string(std::string_view verb)> why;
  std::span<const std::string_view> query_prefixes = {};  // "ads.": the queries they start
  std::function<std::string(std::string_view query)> why_query = {};  // set with the prefixes
};

class VerbTable {
 public:
  struct Entry {
    const ScriptVerb* row = nullptr;
    ScenarioExtension* extension = nullptr;  // none: the engine's
    const AbsentVerbs* absent = nullptr;     // set: a verb this session lacks
  };

  // Absent verbs that an extension takes are the extension's.
  VerbTable(std::vector<ScenarioExtension*> extensions, std::vector<AbsentVerbs> absent = {});
  VerbTable(const VerbTable&) = delete;
  VerbTable& operator=(const VerbTable&) = delete;
  VerbTable(VerbTable&&) = default;  // the entries point into buffers a move keeps
  VerbTable& operator=(VerbTable&&) = default;

  const Entry* find(std::string_view verb) const;
  // The lacking extension whose queries `query` is one of; none when an extension here takes it.
  const AbsentVerbs* absent_query(std::string_view query) const;
  // Every verb it knows, absent ones included (for a did-you-mean).
  const std::vector<std::string>& names() const { return m_names; }
  // The verbs a line may start with here, in help's order.
  std::vector<std::string_view> taken() const;
  const std::vector<ScenarioExtension*>& extensions() const { return m_extensions; }
  // `help`: the engine's lines that act, then the extensions', then the engine's looks; and the
  // queries.
  std::string help() const;

 private:
  std::vector<ScenarioExtension*> m_extensions;
  std::vector<AbsentVerbs> m_absent;
  std::vector<Entry> m_entries;
  std::vector<std::string> m_names;
};

}  // namespace bv
