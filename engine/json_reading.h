#pragma once
// Small helpers the content readers share for talking about JSON values in problems. Internal to
// the engine library: it includes nlohmann-json, which only the engine links.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace bv::json_reading {

using Json = nlohmann::ordered_json;  // keeps keys in file order, so problems come in file order

// `base` + "/" + the key, escaped as JSON pointers escape it ("~" -> "~0", "/" -> "~1").
std::string child_pointer(const std::string& base, std::string_view key);
std::string child_pointer(const std::string& base, std::size_t index);

// "a string", "an array", ... for messages such as "expected an integer, found a string".
std::string kind_of(const Json& value);

// The problem of malformed JSON text, placed at its line and column.
Problem malformed(const std::string& file, const Json::parse_error& error);

// A short JSON rendering of a value for messages, cut to a few dozen characters.
std::string excerpt(const Json& value);

}  // namespace bv::json_reading
