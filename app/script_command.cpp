/*
 * Turns one line of a scenario script into a typed command, or into a message that says why it
 * cannot. parse_command splits the line into words, and LineParser picks a branch by the first
 * word, checks the word count and values, and resolves classes, commands and queries through the
 * registry. Nothing is run here, so a bad name or number shows up when the line is read. A result
 * is good when its error is empty. The commands keep pointers to what they resolved, so the
 * registry's entries and the extensions must outlive them.
 */
#include "app/script_command.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/script_words.h"

namespace bv {
namespace {

using Words = std::vector<std::string>;

// Each phrase is worded to follow "takes" in the messages of call, as in "takes an integer, not
// "x"".
std::string arg_form(ArgKind kind) {
  switch (kind) {
    case ArgKind::boolean:
      return "true or false";
    case ArgKind::integer:
      return "an integer";
    case ArgKind::real:
      return "a number";
    case ArgKind::text:
      return "a text";
    case ArgKind::none:
      break;
  }
  return "nothing";
}

class LineParser {
 public:
  LineParser(const Registry& registry, const std::vector<ScenarioExtension*>& extensions)
      : m_registry(&registry), m_extensions(&extensions) {}

  // Needs at least one word, since it reads words[0] unchecked; parse_command returns early on a
  // blank line.
  CommandParse parse(const Words& words) {
    const std::string& verb = words[0];
    const std::size_t given = words.size() - 1;
    if (verb == "dt")
      return one_number(words, given, [](double s) -> CommandParse {
        // The upper bound keeps the cast to float in range: 1e39 is a finite double but more than
        // a float can hold, so it is refused.
        if (s <= 0.0 || s > std::numeric_limits<float>::max())
          return bad("dt takes SECONDS above 0");
        return {SetDelta{static_cast<float>(s)}, {}};
      });
    if (verb == "frames") {
      if (given != 1) return bad("frames takes one count: frames N");
      const auto count = parse_integer(words[1]);
      if (!count || *count < 0)
        return bad("frames takes a whole number >= 0, not \"" + words[1] + "\"");
      return {RunFrames{*count}, {}};
    }
    if (verb == "seconds")
      return one_number(words, given, [](double s) -> CommandParse {
        // Zero is accepted here, unlike for dt.
        if (s < 0.0) return bad("seconds takes SECONDS >= 0");
        return {RunSeconds{s}, {}};
      });
    if (verb == "until") return until(words);
    if (verb == "press") {
      if (given != 1) return bad("press takes one PATH");
      return {Press{words[1]}, {}};
    }
    if (verb == "call") return call(words);
    if (verb == "activate" || verb == "deactivate") {
      if (given != 1) return bad(verb + " takes one PATH");
      return {SetActive{words[1], verb == "activate"}, {}};
    }
    if (verb == "scroll") {
      // The count is tested first, so words[2] is read only when it exists; a missing word and a
      // malformed number then share one message.
      const auto x = given == 2 ? parse_number(words[2]) : std::nullopt;
      if (!x) return bad("scroll takes PATH X (X a number)");
      return {Scroll{words[1], static_cast<float>(*x)}, {}};
    }
    if (verb == "load") {
      const auto index = given == 1 ? parse_integer(words[1]) : std::nullopt;
      // The word is read as 64 bits and must fit an int before the cast: 2147483648 is refused
      // instead of turning into another index.
      if (!index || *index < std::numeric_limits<int>::min() ||
          *index > std::numeric_limits<int>::max()) {
        return bad("load takes a build index: load N");
      }
      return {LoadScene{static_cast<int>(*index)}, {}};
    }
    if (verb == "print") {
      if (given != 1) return bad("print takes one QUERY");
      QueryParse query = parse_query(words[1], *m_registry, *m_extensions);
      if (!query.query) return bad(query.error);
      return {Print{std::move(*query.query)}, {}};
    }
    if (verb == "expect") return expect(words);
    // Extensions are asked after the built-in commands, so none can take over a word such as
    // "press". The first one in the list that takes the word decides alone, even when it finds the
    // line bad.
    for (ScenarioExtension* extension : *m_extensions) {
      if (!extension->takes_line(verb)) continue;
      if (auto error = extension->check_line(words)) return bad(*error);
      return {ExtensionLine{extension, words}, {}};
    }
    // Reached when no registered extension took the word: these three get a message of their own,
    // so they don't read as misspelt commands.
    if (verb == "ads" || verb == "share" || verb == "screenshot") {
      return bad("\"" + verb + "\" lines are not available in this build");
    }
    return bad("unknown command \"" + verb + "\"");
  }

 private:
  // The message must not be empty: Nothing with an empty error is what a blank line gives.
  static CommandParse bad(std::string why) { return {Nothing{}, std::move(why)}; }

  // Checks the count and the number's form, then leaves the range to make, which may still answer
  // with an error.
  template <class Make>
  static CommandParse one_number(const Words& words, std::size_t given, Make make) {
    const auto seconds = given == 1 ? parse_number(words[1]) : std::nullopt;
    if (!seconds) return bad(words[0] + " takes one number of SECONDS");
    return make(*seconds);
  }

  CommandParse until(const Words& words) {
    if (words.size() != 5 || words[3] != "within")
      return bad("until takes QUERY VALUE within SECONDS");
    const auto seconds = parse_number(words[4]);
    if (!seconds || *seconds < 0.0) return bad("until ... within takes SECONDS >= 0");
    // The query's name is resolved now, but the expected value stays as text and isn't checked
    // against the kind of query.
    QueryParse query = parse_query(words[1], *m_registry, *m_extensions);
    if (!query.query) return bad(query.error);
    return {RunUntil{std::move(*query.query), words[2], *seconds}, {}};
  }

  CommandParse call(const Words& words) {
    if (words.size() != 3 && words.size() != 4) return bad("call takes PATH Class.Method [ARG]");
    const std::string& method = words[2];
    const std::size_t dot = method.find('.');
    // The first dot splits the name, with text needed on both sides: "Door.Open" gives "Door" and
    // "Open", while "Door", ".Open" and "Door." are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size()) {
      return bad("call takes PATH Class.Method [ARG]; \"" + method + "\" is not Class.Method");
    }
    CallCommand call{words[1], m_registry->find(method.substr(0, dot)), nullptr, {}};
    if (call.info == nullptr) return bad("unknown class \"" + method.substr(0, dot) + "\"");
    call.command = call.info->find_command(method.substr(dot + 1));
    if (call.command == nullptr) {
      return bad(call.info->name + " has no command \"" + method.substr(dot + 1) + "\"");
    }
    const bool has_arg = words.size() == 4;
    if (call.command->arg == ArgKind::none) {
      if (has_arg) return bad(method + " takes no argument");
      return {std::move(call), {}};
    }
    if (!has_arg) return bad(method + " takes an argument: " + arg_form(call.command->arg));
    auto arg = parse_argument(call.command->arg, words[3]);
    if (!arg)
      return bad(method + " takes " + arg_form(call.command->arg) + ", not \"" + words[3] + "\"");
    call.arg = std::move(*arg);
    return {std::move(call), {}};
  }

  CommandParse expect(const Words& words) {
    if (words.size() < 2)
      return bad(
          "expect takes QUERY VALUE, log TEXT, stdout TEXT, no-log [TEXT] or no-stdout [TEXT]");
    // These four words are matched before queries, so a query with one of these names could not be
    // reached through expect.
    const std::string& what = words[1];
    if (what == "log" || what == "stdout") {
      if (words.size() != 3)
        return bad("expect " + what + " takes one TEXT (quote it when it has spaces)");
      return {ExpectLine{what == "log" ? Stream::log : Stream::standard_output, words[2]}, {}};
    }
    if (what == "no-log" || what == "no-stdout") {
      if (words.size() > 3)
        return bad("expect " + what + " takes at most one TEXT (quote it when it has spaces)");
      // Without a TEXT the optional stays unset, which keeps "no line at all" apart from "no line
      // with this text".
      ExpectNoLine line{what == "no-log" ? Stream::log : Stream::standard_output, std::nullopt};
      if (words.size() == 3) line.text = words[2];
      return {std::move(line), {}};
    }
    if (words.size() != 3)
      return bad("expect QUERY VALUE takes one VALUE (quote it when it has spaces)");
    QueryParse query = parse_query(what, *m_registry, *m_extensions);
    if (!query.query) return bad(query.error);
    return {ExpectValue{std::move(*query.query), words[2]}, {}};
  }

  const Registry* m_registry;
  const std::vector<ScenarioExtension*>* m_extensions;
};

}  // namespace

// The whole word must be a finite number. "1.5s" fails because reading stops at the "s", "1e999"
// is out of range, and "inf" and "nan" are read but then refused. from_chars ignores the locale,
// so the decimal mark is always a point.
std::optional<double> parse_number(std::string_view word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Decimal, with an optional minus sign; "1.5", an empty word and values beyond 64 bits give
// nothing.
std::optional<std::int64_t> parse_integer(std::string_view word) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The declared kind decides, not the look of the word: "3" becomes an integer, the number 3.0 or
// the text "3". A text takes any word, and ArgKind::none gives nothing.
std::optional<CommandArg> parse_argument(ArgKind kind, std::string_view word) {
  switch (kind) {
    case ArgKind::boolean:
      if (word == "true") return CommandArg{true};
      if (word == "false") return CommandArg{false};
      return std::nullopt;
    case ArgKind::integer:
      if (auto value = parse_integer(word)) return CommandArg{*value};
      return std::nullopt;
    case ArgKind::real:
      if (auto value = parse_number(word)) return CommandArg{*value};
      return std::nullopt;
    case ArgKind::text:
      return CommandArg{std::string(word)};
    case ArgKind::none:
      break;
  }
  return std::nullopt;
}

CommandParse parse_command(std::string_view line, const Registry& registry,
                           const std::vector<ScenarioExtension*>& extensions) {
  WordSplit split = split_words(line);
  if (!split.error.empty()) return {Nothing{}, split.error};
  // A line without words is no error: it becomes Nothing with an empty message.
  if (split.words.empty()) return {Nothing{}, {}};
  return LineParser(registry, extensions).parse(split.words);
}

}  // namespace bv
