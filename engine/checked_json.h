#pragma once
// Reading a content file's JSON text into a tree, within the limits content keeps to: malformed
// text, a number beyond the range of a double, nesting deeper than `deepest_json_nesting` arrays
// and objects, and a key named twice in one object are problems with their place, never
// exceptions. The nesting limit keeps the readers' recursion and their JSON pointers small.
// Internal to the engine library (it includes nlohmann-json). Pure, any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content_problem.h"
#include "engine/json_reading.h"

namespace bv {

inline constexpr std::size_t deepest_json_nesting = 128;

struct JsonParse {
  std::optional<json_reading::Json> root;  // set exactly when `problems` is empty
  std::vector<ContentProblem> problems;
  bool malformed = false;  // the text is not JSON at all (not merely beyond a limit)
};

JsonParse parse_checked_json(std::string_view text, const std::string& file);

}  // namespace bv
