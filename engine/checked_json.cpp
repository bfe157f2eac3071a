#include "engine/checked_json.h"

#include <algorithm>

#include "engine/problem_list.h"

namespace bv {
namespace {

using json_reading::child_pointer;
using json_reading::Json;

// "line L, column C" of a byte offset, as the JSON library writes its own places.
std::string place_of(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

// Builds the tree through the library's own DOM builder and watches it: the place of every value
// is kept as a stack of segments, so a JSON pointer is only made when a problem needs one.
class CheckingSax {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  CheckingSax(Json& root, std::string_view text, const std::string& file)
      : m_dom(root, false), m_text(text) {
    m_problems.file = file;
  }

  bool null() { return enter() && m_dom.null(); }
  bool boolean(bool value) { return enter() && m_dom.boolean(value); }
  bool number_integer(number_integer_t value) { return enter() && m_dom.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return enter() && m_dom.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) {
    return enter() && m_dom.number_float(value, text);
  }
  bool string(string_t& value) { return enter() && m_dom.string(value); }
  bool binary(binary_t& value) { return enter() && m_dom.binary(value); }

  bool start_object(std::size_t size) {
    if (!enter() || !nest()) return false;
    m_frames.push_back({true, {}, 0, m_keys.size()});
    return m_dom.start_object(size);
  }
  bool key(string_t& name) {
    Frame& frame = m_frames.back();
    frame.key = name;
    // The object's keys are few; the library's ordered map looks each one up in a line as well.
    const auto keys = m_keys.begin() + static_cast<std::ptrdiff_t>(frame.first_key);
    if (std::find(keys, m_keys.end(), name) != m_keys.end()) {
      m_problems.add(pointer(),
                     "the key \"" + name + "\" is already in this object (each key once)");
    } else {
      m_keys.push_back(name);
    }
    return m_dom.key(name);
  }
  bool end_object() {
    m_keys.resize(m_frames.back().first_key);
    m_frames.pop_back();
    return m_dom.end_object();
  }
  bool start_array(std::size_t size) {
    if (!enter() || !nest()) return false;
    m_frames.push_back({false, {}, 0, m_keys.size()});
    return m_dom.start_array(size);
  }
  bool end_array() {
    m_frames.pop_back();
    return m_dom.end_array();
  }

  bool parse_error(std::size_t offset, const std::string& token,
                   const nlohmann::detail::exception& error) {
    if (const auto* malformed = dynamic_cast<const Json::parse_error*>(&error)) {
      m_malformed = true;
      m_problems.items.push_back(json_reading::malformed(m_problems.file, *malformed));
    } else {
      // A number too large for a double: the library names no place, the offset does.
      const std::size_t start = offset >= token.size() ? offset - token.size() : 0;
      m_problems.add(place_of(m_text, start),
                     "the number " + token + " is beyond the range of a double");
    }
    return false;
  }

  ProblemList take_problems() { return std::move(m_problems); }
  bool malformed() const { return m_malformed; }

 private:
  struct Frame {
    bool object = false;
    std::string key;            // objects: the key of the value being read
    std::size_t count = 0;      // arrays: the values begun so far
    std::size_t first_key = 0;  // objects: where their keys begin in m_keys
  };

  // Every value, before it is read: arrays count it, so its index is known.
  bool enter() {
    if (!m_frames.empty() && !m_frames.back().object) ++m_frames.back().count;
    return true;
  }
  bool nest() {
    if (m_frames.size() < deepest_json_nesting) return true;
    m_problems.add(pointer(), "nested deeper than " + std::to_string(deepest_json_nesting) +
                                  " levels of arrays and objects");
    return false;
  }
  std::string pointer() const {
    std::string out;
    for (const Frame& frame : m_frames) {
      if (frame.object)
        out = child_pointer(out, frame.key);
      else if (frame.count > 0)
        out = child_pointer(out, frame.count - 1);
    }
    return out;
  }

  nlohmann::detail::json_sax_dom_parser<Json> m_dom;
  std::string_view m_text;
  std::vector<Frame> m_frames;
  std::vector<std::string> m_keys;  // the keys of every object being read, innermost last
  ProblemList m_problems;
  bool m_malformed = false;
};

}  // namespace

Result<Json> parse_checked_json(std::string_view text, const std::string& file) {
  Json root;
  CheckingSax sax(root, text, file);
  const bool read = Json::sax_parse(text, &sax);
  ProblemList problems = sax.take_problems();
  const bool malformed = sax.malformed() || (!read && problems.empty());
  if (!read && problems.empty()) problems.add("", "malformed JSON");
  if (problems.empty()) return root;
  if (malformed) {
    for (Problem& problem : problems.items) problem.kind = Problem::Kind::unreadable;
  }
  return std::move(problems.items);
}

}  // namespace bv
