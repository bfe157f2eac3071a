/*
 * Splits object paths into steps, one per call, and checks a whole path by taking steps until none
 * is left. Steps are views into the caller's text, so that text must outlive them.
 */
#include "engine/object_path.h"

#include <charconv>
#include <cstdint>

namespace bv {

// "slot[2]/icon" gives the name "slot" with index 2 and leaves "icon". The path moves on even when
// the step is malformed.
std::optional<PathStep> take_path_step(std::string_view& path) {
  const std::size_t slash = path.find('/');
  PathStep step{path.substr(0, slash), 0};
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  if (step.name.empty() || step.name.back() != ']') return step;
  const std::size_t open = step.name.rfind('[');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view digits = step.name.substr(open + 1, step.name.size() - open - 2);
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, step.index);
  // Catches "[]", a number too large for the index, and trailing text as in "[1x]".
  if (digits.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  step.name = step.name.substr(0, open);
  return step;
}

Result<> check_object_path(std::string_view path) {
  const std::string quoted = "\"" + std::string(path) + "\"";
  if (path.empty()) return Problem::invalid("an object path is not empty");
  while (!path.empty()) {
    // Kept before take_path_step() moves path, for the message.
    const std::string_view written = path.substr(0, path.find('/'));
    const std::optional<PathStep> step = take_path_step(path);
    if (!step) {
      // Equal sizes mean the bad step is the whole path, which is then quoted once: "a[x]" has 4
      // characters, 6 with its quotes.
      const std::string place = written.size() + 2 == quoted.size()
                                    ? quoted
                                    : "\"" + std::string(written) + "\" in " + quoted;
      return Problem::invalid(place + ": [k] takes a whole number of at most " +
                              std::to_string(SIZE_MAX));
    }
    // Reached by "a//b" and also by "[0]", whose name is empty once the index is cut off.
    if (step->name.empty()) return Problem::invalid(quoted + " has an empty name in it");
  }
  return {};
}

}  // namespace bv
