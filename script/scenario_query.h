#pragma once
// Queries of the scenario language (docs/scenarios.md, "Queries"): what they name is checked
// against the registry when the line is read; what they read comes from the runtime when the
// line runs, in the value forms of the language (booleans true/false, integers in decimal,
// floats as their shortest single-precision text, references as paths or `none`).
// Main loop only.
#include <string>
#include <string_view>
#include <vector>

#include "core/class_info.h"
#include "core/registry.h"
#include "core/result.h"
#include "script/scenario_extension.h"
#include "script/verb_table.h"

namespace bv {

class Runtime;

struct Query {
  enum class Kind { active, text, x, y, z, field, class_value, frame, time, extension };
  Kind kind = Kind::frame;
  std::string written;  // the query as the script wrote it
  std::string path;     // object queries and fields
  const ClassInfo* info = nullptr;
  const FieldInfo* field = nullptr;
  const ClassValueInfo* class_value = nullptr;
  ScenarioExtension* extension = nullptr;
};

// The query, or why it names nothing this build knows: an extension's when one of the session's
// takes it, a lacking one's (`verbs` says why).
Result<Query> parse_query(std::string_view text, const Registry& registry, const VerbTable& verbs);

// The value, or why there is none: a missing object or component is a failed read (the run went
// elsewhere); a name an extension does not know is an invalid one.
Result<std::string> read_query(const Query& query, Runtime& runtime);

}  // namespace bv
