#include "script/line_draws.h"

#include <variant>

#include "script/script_words.h"

namespace bv {

bool command_draws(const ScriptCommand& command) {
  return std::holds_alternative<ExpectScreenshot>(command);
}

bool line_draws(std::string_view line, const VerbTable& verbs) {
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
