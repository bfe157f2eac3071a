#include "script/line_draws.h"

#include <optional>
#include <variant>

#include "script/script_words.h"

namespace bv {

bool command_draws(const ScriptCommand& command) {
  return std::holds_alternative<ExpectScreenshot>(command);
}

namespace {

// The line's first word as split_words reads it when it holds no quote or comment; else nothing.
std::optional<std::string_view> plain_first_word(std::string_view line) {
  constexpr std::string_view spaces = " \t\r";
  const std::size_t start = line.find_first_not_of(spaces);
  if (start == std::string_view::npos) return std::string_view();
  const std::string_view word = line.substr(start, line.find_first_of(spaces, start) - start);
  if (word.find_first_of("\"#") != std::string_view::npos) return std::nullopt;
  return word;
}

}  // namespace

bool line_draws(std::string_view line, const VerbTable& verbs) {
  // Most lines are told by their first word alone, without splitting them (a long script is
  // looked through before it runs).
  if (const std::optional<std::string_view> first = plain_first_word(line)) {
    const VerbTable::Entry* entry = verbs.find(*first);
    if (entry == nullptr || entry->row->draws == Draws::never) return false;
  }
  const Result<std::vector<std::string>> words = split_words(line);
  if (!words || words->empty()) return false;
  const VerbTable::Entry* entry = verbs.find(words->front());
  if (entry == nullptr) return false;
  switch (entry->row->draws) {
    case Draws::never:
      return false;
    case Draws::always:
      return true;
    case Draws::in_some_forms:
      break;
  }
  // The forms that draw name no class or object, so no registry is needed to read them.
  static const Registry no_classes;
  const Result<ScriptCommand> command = parse_command(line, no_classes, verbs);
  return command && command_draws(*command);
}

}  // namespace bv
