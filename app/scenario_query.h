#pragma once
// Queries of the scenario language (docs/scenarios.md, "Queries"): what they name is checked
// against the registry when the line is read; what they read comes from the runtime when the
// line runs, in the value forms of the language (booleans true/false, integers in decimal,
// floats as their shortest single-precision text, references as paths or `none`).
// Main loop only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_extension.h"
#include "platform/class_info.h"
#include "platform/registry.h"

namespace bv {

class Runtime;

struct Query {
  enum class Kind {
    active,
    text,
    x,
    y,
    z,
    field,
    class_value,
    frame,
    time,
    urls_count,
    urls_last,
    extension
  };
  Kind kind = Kind::frame;
  std::string written;  // the query as the script wrote it
  std::string path;     // object queries and fields
  const ClassInfo* info = nullptr;
  const FieldInfo* field = nullptr;
  const ClassValueInfo* class_value = nullptr;
  ScenarioExtension* extension = nullptr;
};

struct QueryParse {
  std::optional<Query> query;
  std::string error;  // why the query names nothing this build knows
};

QueryParse parse_query(std::string_view text, const Registry& registry,
                       const std::vector<ScenarioExtension*>& extensions);

struct QueryRead {
  std::optional<std::string> value;
  LineOutcome::Kind kind = LineOutcome::Kind::done;  // when there is no value: failed or invalid
  std::string error;
};

// A missing object or component is a failed read (the run went elsewhere); a name an extension
// does not know is an invalid one.
QueryRead read_query(const Query& query, Runtime& runtime);

}  // namespace bv
