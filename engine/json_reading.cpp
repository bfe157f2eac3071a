/*
 * Words and places for problems found in JSON content: pointers to the value, its kind, a short
 * excerpt, and parser errors split into place and reason. The functions keep no state, and readers
 * build a pointer by passing each result back in as the next base.
 */
#include "engine/json_reading.h"

namespace bv::json_reading {

std::string child_pointer(const std::string& base, std::string_view key) {
  std::string out = base + "/";
  // One pass over the key, so the '~' of an added "~1" is not escaped again: "a/b~c" under "/x"
  // gives "/x/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string child_pointer(const std::string& base, std::size_t index) {
  return base + "/" + std::to_string(index);
}

std::string kind_of(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    // Binary and discarded values end up here.
    default:
      return "a value of another kind";
  }
}

Problem malformed(const std::string& file, const Json::parse_error& error) {
  // The library's text reads "[json.exception.parse_error.101] parse error at line 3, column 7:
  // syntax error while parsing ..."; keep the place and the reason, drop the rest.
  const std::string text = error.what();
  // Stays empty when the text names no line; the reason then stands alone.
  std::string where;
  std::string what = text;
  if (const std::size_t at = text.find(" at line "); at != std::string::npos) {
    const std::size_t colon = text.find(": ", at);
    if (colon != std::string::npos) {
      where = text.substr(at + 4, colon - at - 4);
      what = text.substr(colon + 2);
    }
  } else if (const std::size_t bracket = text.find("] "); bracket != std::string::npos) {
    what = text.substr(bracket + 2);
  }
  return {file, where, "malformed JSON: " + what};
}

std::string excerpt(const Json& value) {
  std::string text = value.dump();
  constexpr std::size_t longest = 40;
  // 41 bytes become 37 plus the dots, so the result never exceeds 40.
  if (text.size() > longest) text = text.substr(0, longest - 3) + "...";
  return text;
}

}  // namespace bv::json_reading
