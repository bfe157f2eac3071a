#pragma once
// Reading a content file's JSON text into a tree, within the limits content keeps to: malformed
// text, a number beyond the range of a double, nesting deeper than `deepest_json_nesting` arrays
// and objects, and a key named twice in one object are problems with their place, never
// exceptions. The nesting limit keeps the readers' recursion and their JSON pointers small.
// Internal to the engine library (it includes nlohmann-json). Pure, any thread.
#include <string>
#include <string_view>

#include "engine/json_reading.h"
#include "core/result.h"

namespace bv {

inline constexpr std::size_t deepest_json_nesting = 128;

// The tree, or every problem of the text; text that is not JSON at all (not merely beyond a
// limit) is an unreadable problem.
Result<json_reading::Json> parse_checked_json(std::string_view text, const std::string& file);

}  // namespace bv
