/*
 * Turns one line of a scenario script into a typed command and a typed command back into a line.
 * parse_command splits the line into words and gives them to LineParser, which finds the verb in
 * the VerbTable and passes the words either to an extension or to the engine's parse for that
 * verb. Names of classes, fields and commands are looked up in the Registry and no scene is
 * touched, so a line can be judged before anything runs. LineText is the way back. A pointer held
 * down across lines is no part of a command: after_line carries it from one line to the next.
 */
#include "script/script_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <type_traits>

#include "engine/frame_clock.h"
#include "engine/live_edit.h"
#include "engine/object_path.h"
#include "input/keys.h"
#include "script/scenario_inspect.h"
#include "script/script_words.h"

namespace bv {
namespace {

using Words = std::vector<std::string>;

// The limit is cut to whole seconds for the message only; the parses compare with
// longest_run_seconds itself, and both ends of the range are accepted.
std::string run_range() {
  return "from 0 to " + std::to_string(static_cast<std::int64_t>(longest_run_seconds));
}

// Parses words that are already split. It holds pointers to the registry and the verb table, and
// the commands it returns point at classes, fields and methods it found there, so the registry has
// to outlive the commands, not just the parser.
class LineParser {
 public:
  LineParser(const Registry& registry, const VerbTable& verbs)
      : m_registry(&registry), m_verbs(&verbs) {}

  // `words` must hold at least the verb, since words[0] is read unchecked: parse_command returns
  // Nothing for a blank line first, and frame_input refuses an empty part before calling this.
  Result<ScriptCommand> parse(const Words& words) {
    const std::string& verb = words[0];
    const VerbTable::Entry* entry = m_verbs->find(verb);
    if (entry == nullptr) {
      return bad("unknown command \"" + verb + "\"" + did_you_mean(verb, m_verbs->names()) +
                 "; help lists the lines");
    }
    // Comes before the extension and the engine's table: a verb marked absent is known but cannot
    // run here, so the message gives the reason instead of calling it unknown.
    if (entry->absent != nullptr) return bad(entry->absent->why(verb));
    if (entry->extension != nullptr) {
      // The extension checks its own words and its problem is passed on unchanged. The parsed
      // command is shared and const, so copies of an ExtensionLine refer to one object; the line
      // also keeps the extension's pointer, which must stay valid as long as the line does.
      Result<std::shared_ptr<const ExtensionCommand>> command = entry->extension->parse_line(words);
      if (!command) return command.problem();
      return ExtensionLine{entry->extension, *std::move(command)};
    }
    // The VerbTable says the verb exists, this table says how to parse it. A plain search is
    // enough for so few rows.
    for (const Verb& engine : table) {
      if (engine.row.verb == verb) return (this->*engine.parse)(words);
    }
    return bad("unknown command \"" + verb + "\"");  // a row without a parse: not reached
  }

  // Key, tap, wheel and drag lines joined by `&`: one frame's input (with a drag, its first and
  // last frames').
  Result<ScriptCommand> frame_input(const Words& words) {
    // `part` is where the current part starts and `at` looks for its end, with the end of the line
    // treated like a last `&`. For `key F2 & tap 10 20` the first stop is at word 2, which parses
    // words 0 and 1; the second is at the end, which parses words 3 to 5 and returns.
    FrameInput input;
    auto part = words.begin();
    for (auto at = words.begin();; ++at) {
      if (at != words.end() && *at != "&") continue;
      // Two ends meet when a part has no words: a leading `&`, two in a row, or a trailing one. In
      // `key F2 &` the part would start at the end of the line, which is where `at` stops next.
      if (at == part)
        return bad(
            "& joins lines run in one frame: a key, tap, wheel, drag or drag-on line on each side");
      // Each part goes through the ordinary parse, so it meets the same checks and messages as it
      // would on a line of its own. `&` has been cut out, so a part cannot itself be a joined
      // line.
      Result<ScriptCommand> parsed = parse(Words(part, at));
      if (!parsed) return parsed.problem();
      if (const auto* key = std::get_if<KeyPress>(&*parsed)) {
        // Refused rather than reordered: LineText writes the keys first, so an accepted line keeps
        // its order when it is written back. Several key parts add up to one list, which is
        // written as a single key part.
        if (!input.pointer.empty() || input.drag)
          return bad("a frame takes its keys before the pointer: the key line comes first");
        input.keys.insert(input.keys.end(), key->keys.begin(), key->keys.end());
      } else if (const auto* tap = std::get_if<Tap>(&*parsed)) {
        // Its point is found before the line's first frame, and the drag moves what a path finds.
        if (input.drag && !tap->path.empty())
          return bad("a tap after a drag is at a point, tap X Y: the drag moves what \"" +
                     tap->path + "\" finds");
        input.pointer.emplace_back(*tap);
      } else if (const auto* wheel = std::get_if<Wheel>(&*parsed)) {
        input.pointer.emplace_back(*wheel);
      } else if (const auto* drag = std::get_if<Drag>(&*parsed)) {
        if (input.drag) return bad("one drag a line: the pointer goes down once");
        input.drag = *drag;
        // Taps and wheels share one list while the drag is kept apart, so its place among them is
        // remembered as a count. `tap 1 2 & drag list 0 50 & wheel list 0 3` gives two pointer
        // entries and before_drag 1.
        input.before_drag = input.pointer.size();
      } else {
        return bad("only key, tap, wheel, drag and drag-on lines share a frame with &, not \"" +
                   *part + "\"");
      }
      if (at == words.end()) return input;
      part = at + 1;
    }
  }

  // The engine's verbs: its row (the name, its usage as docs/scenarios.md lists it, its help) and
  // its parse.
  struct Verb {
    ScriptVerb row;
    Result<ScriptCommand> (LineParser::*parse)(const Words& words) const;
  };
  // Declared here and defined below the class, where the parse methods it points to are all known.
  static const std::array<Verb, 22> table;

 private:
  Result<ScriptCommand> dt(const Words& words) const {
    // Converting a double beyond float's range to float is undefined, so its size is compared
    // first and such a value goes on to the range check as infinity: 1e300 arrives there as
    // infinity, 0.02 as the nearest float.
    return one_number(words, words.size() - 1, [](double s) -> Result<ScriptCommand> {
      // Checked as the float the frame uses: 1e-50 would be a delta of 0.
      const float delta = std::abs(s) <= std::numeric_limits<float>::max()
                              ? static_cast<float>(s)
                              : std::numeric_limits<float>::infinity();
      if (!usable_frame_delta(delta))
        return bad("dt takes SECONDS from " + std::string(frame_delta_range));
      return SetDelta{delta};
    });
  }

  Result<ScriptCommand> frames(const Words& words) const {
    if (words.size() != 2) return bad("frames takes one count: frames N");
    const auto count = parse_integer(words[1]);
    // A count of 0 is valid. The upper limit keeps a mistyped count from being accepted as an
    // enormous run.
    if (!count || *count < 0 || *count > longest_run_frames)
      return bad("frames takes a whole number from 0 to " + std::to_string(longest_run_frames) +
                 ", not \"" + words[1] + "\"");
    return RunFrames{*count};
  }

  Result<ScriptCommand> seconds(const Words& words) const {
    return one_number(words, words.size() - 1, [](double s) -> Result<ScriptCommand> {
      if (s < 0.0 || s > longest_run_seconds) return bad("seconds takes SECONDS " + run_range());
      return RunSeconds{s};
    });
  }

  Result<ScriptCommand> press(const Words& words) const {
    if (words.size() != 2) return bad("press takes one PATH");
    // Checks the form of the path only; whether an object is there depends on the scene at the
    // moment the line runs. bad() keeps the text of the problem and makes it an invalid line.
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    return Press{words[1]};
  }

  Result<ScriptCommand> set_field(const Words& words) const {
    if (words.size() != 3) return bad("set takes PATH:Class.field VALUE");
    Result<Query> query = parse_query(words[1], *m_registry, *m_verbs);
    if (!query) return query.problem();
    // Must come before the next check: the field is dereferenced there, and only a query of the
    // field kind is known to name one.
    if (query->kind != Query::Kind::field)
      return bad("set takes PATH:Class.field VALUE, a component's field, not \"" + words[1] + "\"");
    if (!editable_in_place(*query->field)) {
      return bad("set: " + query->info->name + "." + query->field->name +
                 " is not a flag, number, text or colour edited in place");
    }
    // The class names the field, so the value's kind is known before the scene is.
    if (Result<FieldValue> value = field_value_from_text(*query->field, words[2], *m_registry);
        !value)
      return bad("set " + words[1] + ": " + value.problem().what);
    // The value converted above was a trial and is dropped. The command keeps the text as written,
    // so line_text can give back the same word.
    return SetField{query->path, query->info, query->field, words[2]};
  }

  // Serves both activate and deactivate; the verb itself decides the flag.
  Result<ScriptCommand> set_active(const Words& words) const {
    const std::string& verb = words[0];
    if (words.size() != 2) return bad(verb + " takes one PATH");
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    return SetActive{words[1], verb == "activate"};
  }

  Result<ScriptCommand> tap(const Words& words) const {
    const std::size_t given = words.size() - 1;
    // One word is a path even when it looks like a number: `tap 10` means the object at path 10.
    // The filled path is also what marks this kind of tap, as LineText and frame_input tell the
    // two apart by whether the path is empty.
    if (given == 1) return Tap{{}, words[1]};
    const auto point = given == 2 ? pair(words[1], words[2]) : std::nullopt;
    if (!point) return bad("tap takes X Y, a screen point in pixels, or a PATH");
    return Tap{*point, {}};
  }

  Result<ScriptCommand> hold(const Words& words) const {
    // The word count is tested first, so words[2] is read only when it exists. A wrong count and a
    // word that is no number both leave the optional empty and share one message; wheel, tap and
    // load work the same way.
    const auto seconds = words.size() == 3 ? parse_number(words[2]) : std::nullopt;
    if (!seconds || *seconds < 0.0 || *seconds > longest_run_seconds)
      return bad("hold takes PATH SECONDS (SECONDS " + run_range() + ")");
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    return Hold{words[1], *seconds};
  }

  Result<ScriptCommand> wheel(const Words& words) const {
    const auto turn = words.size() == 4 ? pair(words[2], words[3]) : std::nullopt;
    if (!turn) return bad("wheel takes PATH DX DY, the turn in pixels");
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    return Wheel{words[1], *turn};
  }

  Result<ScriptCommand> key(const Words& words) const {
    if (words.size() != 2) return bad("key takes one NAME (Escape, F2, Space, Ctrl+Q, ...)");
    // A chord such as Ctrl+Q is one word of the script but becomes a list of keys.
    auto keys = chord_named(words[1]);
    if (!keys)
      return bad("unknown key \"" + words[1] + "\" (Escape, F2, Space, Return, Ctrl+Q, ...)");
    return KeyPress{*std::move(keys)};
  }

  Result<ScriptCommand> load(const Words& words) const {
    const auto index = words.size() == 2 ? parse_integer(words[1]) : std::nullopt;
    // The range is checked before narrowing to int: without it 4294967296 would typically turn
    // into 0 and load the wrong scene. Whether a scene has this index is not checked here.
    if (!index || *index < std::numeric_limits<int>::min() ||
        *index > std::numeric_limits<int>::max()) {
      return bad("load takes a build index: load N");
    }
    return LoadScene{static_cast<int>(*index)};
  }

  Result<ScriptCommand> print(const Words& words) const {
    if (words.size() != 2) return bad("print takes one QUERY");
    Result<Query> query = parse_query(words[1], *m_registry, *m_verbs);
    if (!query) return query.problem();
    return Print{*std::move(query)};
  }

  Result<ScriptCommand> help(const Words& words) const {
    if (words.size() != 1) return bad("help takes nothing");
    return Help{};
  }

  Result<ScriptCommand> tree(const Words& words) const {
    if (words.size() > 2) return bad("tree takes at most one PATH");
    // No PATH is kept as an empty optional, so the command is written back as a bare `tree`.
    return Tree{words.size() == 2 ? std::optional<std::string>(words[1]) : std::nullopt};
  }

  // Returning the Problem fills the failure side of the Result, so a check can leave with one
  // statement. It marks the line as invalid, which is not the same as a line that ran and failed.
  static Problem bad(std::string why) { return Problem::invalid(std::move(why)); }

  // `given` is the number of words after the verb; words[1] is read only when it is 1. `make` sees
  // a parsed number and has only the range left to check.
  template <class Make>
  static Result<ScriptCommand> one_number(const Words& words, std::size_t given, Make make) {
    const auto seconds = given == 1 ? parse_number(words[1]) : std::nullopt;
    if (!seconds) return bad(words[0] + " takes one number of SECONDS");
    return make(*seconds);
  }

  // Gives a point only when both words are numbers, so a caller never sees half of one.
  static std::optional<Vec2> pair(const std::string& a, const std::string& b) {
    const auto x = parse_float(a);
    const auto y = parse_float(b);
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
  }

  Result<ScriptCommand> scroll(const Words& words) const {
    constexpr std::string_view usage =
        "scroll takes PATH X [Y] (numbers of float range; - keeps that one)";
    if (words.size() != 3 && words.size() != 4) return bad(std::string(usage));
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    Scroll scroll{words[1], std::nullopt, std::nullopt};
    // Word 2 is X and word 3 is Y. A `-` is skipped and leaves its axis empty, just as a missing Y
    // does: `scroll list - 120` gives no x and a y of 120.
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "-") continue;
      const auto value = parse_float(words[i]);
      if (!value) return bad(std::string(usage) + ", not \"" + words[i] + "\"");
      (i == 2 ? scroll.x : scroll.y) = *value;
    }
    return scroll;
  }

  // `drag PATH DX DY [FRAMES] [held]`, `drag-on DX DY [FRAMES] [held]`.
  Result<ScriptCommand> drag(const Words& words) const {
    const bool continues = words[0] == "drag-on";
    const std::string usage =
        continues ? "drag-on takes DX DY [FRAMES] [held]" : "drag takes PATH DX DY [FRAMES] [held]";
    const std::string usage_frames = usage + " (FRAMES a whole number >= 1)";
    // drag-on has no PATH, so its numbers start one word earlier; from here on both verbs share
    // the same code.
    const std::size_t first_number = continues ? 1 : 2;
    // Makes sure that words[1] and given.back() below exist. It counts `held` as a word, so `drag
    // list 0 held` passes here and is refused once `held` has been taken off and one word is left.
    if (words.size() < first_number + 2) return bad(usage_frames);
    Words given(words.begin() + static_cast<std::ptrdiff_t>(first_number), words.end());
    // `held` is recognised only as the last word and is removed before the numbers are counted.
    // `drag list 0 -200 held` leaves two words, so FRAMES keeps its default of 10; with three
    // words left, the third replaces it.
    Drag drag{continues ? std::string() : words[1], {}, 10, given.back() == "held", continues};
    if (drag.held) given.pop_back();
    if (given.size() != 2 && given.size() != 3) return bad(usage_frames);
    const auto delta = pair(given[0], given[1]);
    if (!delta) return bad(usage_frames);
    drag.delta = *delta;
    if (given.size() == 3) {
      const auto frames = parse_integer(given[2]);
      if (!frames || *frames < 1) return bad(usage_frames + ", not \"" + given[2] + "\"");
      drag.frames = *frames;
    }
    return drag;
  }

  Result<ScriptCommand> fields(const Words& words) const {
    if (words.size() != 2) return bad("fields takes PATH or PATH:Class");
    const std::string& target = words[1];
    // Split at the first colon: `hud:Label` is the path hud and the class Label. Without a colon
    // the class stays null, and LineText then writes the path alone.
    const std::size_t colon = target.find(':');
    if (colon == std::string::npos) return Fields{target, nullptr};
    const std::string class_name = target.substr(colon + 1);
    const ClassInfo* info = m_registry->find(class_name);
    if (colon == 0 || info == nullptr) {
      return bad("fields takes PATH or PATH:Class; unknown class \"" + class_name + "\"" +
                 did_you_mean(class_name, class_names(*m_registry)));
    }
    return Fields{target.substr(0, colon), info};
  }

  Result<ScriptCommand> until(const Words& words) const {
    if (words.size() != 5 || words[3] != "within")
      return bad("until takes QUERY VALUE within SECONDS");
    // The time limit is checked before the query, so a line wrong in both reports the limit. VALUE
    // stays text, as it does for expect, and is not checked against the query here.
    const auto seconds = parse_number(words[4]);
    if (!seconds || *seconds < 0.0 || *seconds > longest_run_seconds)
      return bad("until ... within takes SECONDS " + run_range());
    Result<Query> query = parse_query(words[1], *m_registry, *m_verbs);
    if (!query) return query.problem();
    return RunUntil{*std::move(query), words[2], *seconds};
  }

  Result<ScriptCommand> call(const Words& words) const {
    if (words.size() != 3 && words.size() != 4) return bad("call takes PATH Class.Method [ARG]");
    if (Result<> usable = check_object_path(words[1]); !usable) return bad(usable.problem().what);
    const std::string& method = words[2];
    const std::optional<ClassMember> named = split_class_member(method);
    if (!named) {
      return bad("call takes PATH Class.Method [ARG]; \"" + method + "\" is not Class.Method");
    }
    // Filled in as the checks go: the class, then its command, then the argument. `info` must be
    // found before find_command can be asked, and both pointers lead into the registry, which
    // LineText reads the names from.
    CallCommand call{words[1], m_registry->find(named->class_name), nullptr, {}};
    if (call.info == nullptr) {
      return bad("unknown class \"" + std::string(named->class_name) + "\"" +
                 did_you_mean(named->class_name, class_names(*m_registry)));
    }
    call.command = call.info->find_command(named->member);
    if (call.command == nullptr) {
      std::vector<std::string> known;
      for (const CommandInfo& command : call.info->commands) known.push_back(command.name);
      return bad(call.info->name + " has no command \"" + std::string(named->member) + "\"" +
                 did_you_mean(named->member, known));
    }
    const bool has_arg = words.size() == 4;
    // A command without an argument leaves `arg` at its first state, monostate, which is what
    // LineText tests to leave the word out.
    if (call.command->arg == ArgKind::none) {
      if (has_arg) return bad(method + " takes no argument");
      return call;
    }
    if (!has_arg)
      return bad(method + " takes an argument: " + std::string(arg_form(call.command->arg)));
    auto arg = parse_argument(call.command->arg, words[3]);
    if (!arg)
      return bad(method + " takes " + std::string(arg_form(call.command->arg)) + ", not \"" +
                 words[3] + "\"");
    call.arg = std::move(*arg);
    return call;
  }

  Result<ScriptCommand> expect(const Words& words) const {
    if (words.size() < 2)
      return bad(
          "expect takes QUERY VALUE, log TEXT, stdout TEXT, no-log [TEXT] or no-stdout [TEXT]");
    const std::string& what = words[1];
    // The fixed words log, stdout, screenshot, no-log and no-stdout are tried before the query, so
    // a query spelled exactly like one of them is not reachable through expect.
    if (what == "log" || what == "stdout") {
      if (words.size() != 3)
        return bad("expect " + what + " takes one TEXT (quote it when it has spaces)");
      return ExpectLine{what == "log" ? Stream::log : Stream::standard_output, words[2]};
    }
    if (what == "screenshot") {
      constexpr std::string_view usage =
          "expect screenshot takes FILE.png [CHANNELS [SHARE%]] (CHANNELS 0 to 255, SHARE a "
          "percentage such as 0.5%)";
      if (words.size() < 3 || words.size() > 5 || words[2].empty()) return bad(std::string(usage));
      // A missing word is passed as null, so parse_tolerance decides the defaults as well as the
      // form. SHARE can be given only after CHANNELS.
      const auto tolerance = parse_tolerance(words.size() > 3 ? &words[3] : nullptr,
                                             words.size() > 4 ? &words[4] : nullptr);
      if (!tolerance) return bad(std::string(usage));
      // References are kept with the script: --update-screenshots writes there and nowhere else.
      const std::filesystem::path file(words[2]);
      // Compares whole parts of the path, not text: `shots/../a.png` is refused, while `a..b.png`
      // is an ordinary file name and passes.
      const bool climbs = std::any_of(
          file.begin(), file.end(), [](const std::filesystem::path& part) { return part == ".."; });
      if (file.is_absolute() || climbs)
        return bad("expect screenshot: \"" + words[2] +
                   "\" is outside the script's folder (a reference is a path inside it, without "
                   "..)");
      return ExpectScreenshot{file, *tolerance};
    }
    if (what == "no-log" || what == "no-stdout") {
      if (words.size() > 3)
        return bad("expect " + what + " takes at most one TEXT (quote it when it has spaces)");
      // Without TEXT the optional stays empty, which is different from an empty TEXT and is
      // written back as the bare form.
      ExpectNoLine line{what == "no-log" ? Stream::log : Stream::standard_output, std::nullopt};
      if (words.size() == 3) line.text = words[2];
      return line;
    }
    if (words.size() != 3)
      return bad("expect QUERY VALUE takes one VALUE (quote it when it has spaces)");
    Result<Query> query = parse_query(what, *m_registry, *m_verbs);
    if (!query) return query.problem();
    return ExpectValue{*std::move(query), words[2]};
  }

  const Registry* m_registry;
  const VerbTable* m_verbs;
};

// The size is given here and in the class and has to follow the rows: a row too many does not
// compile, but a row too few leaves an empty verb with a null parse. seconds and deactivate have
// no help of their own because the frames and activate rows describe both; drag and drag-on, like
// activate and deactivate, share one parse.
const std::array<LineParser::Verb, 22> LineParser::table = {{
    {{"dt", "dt SECONDS", {"dt SECONDS", "the frame delta from now on"}}, &LineParser::dt},
    {{"frames",
      "frames N",
      {"frames N | seconds S", "run N frames | at least S seconds of frame time"}},
     &LineParser::frames},
    {{"seconds", "seconds S"}, &LineParser::seconds},
    {{"until",
      "until QUERY VALUE within SECONDS",
      {"until QUERY VALUE within SECONDS", "run frames until QUERY reads VALUE"}},
     &LineParser::until},
    {{"press", "press PATH", {"press PATH", "the Button at PATH, at once"}}, &LineParser::press},
    {{"call",
      "call PATH Class.Method [ARG]",
      {"call PATH Class.Method [ARG]", "a component's command"}},
     &LineParser::call},
    {{"set",
      "set PATH:Class.field VALUE",
      {"set PATH:Class.field VALUE", "a component's field, as the inspector edits it"}},
     &LineParser::set_field},
    {{"activate",
      "activate PATH",
      {"activate PATH | deactivate PATH", "the object's own active flag"}},
     &LineParser::set_active},
    {{"deactivate", "deactivate PATH"}, &LineParser::set_active},
    {{"scroll", "scroll PATH X [Y]", {"scroll PATH X [Y]", "the anchored position (- keeps one)"}},
     &LineParser::scroll},
    {{"tap", "tap X Y", {"tap X Y", "a tap at a screen point, through hit testing"}},
     &LineParser::tap},
    {{"drag",
      "drag PATH DX DY [FRAMES] [held]",
      {"drag PATH DX DY [FRAMES] [held]", "the pointer down on PATH, moved, released or held"}},
     &LineParser::drag},
    {{"drag-on",
      "drag-on DX DY [FRAMES] [held]",
      {"drag-on DX DY [FRAMES] [held]", "the held pointer moved on, released or held"}},
     &LineParser::drag},
    {{"hold", "hold PATH SECONDS", {"hold PATH SECONDS", "pressed that long, then released"}},
     &LineParser::hold},
    {{"wheel", "wheel PATH DX DY", {"wheel PATH DX DY", "a wheel turn over PATH"}},
     &LineParser::wheel},
    {{"key",
      "key NAME",
      {"key NAME", "a key press (Escape, F2, ...); keys of one frame: Ctrl+Q"},
      {"key NAME & tap X Y & tap PATH", "key, tap and wheel lines joined by & run in one frame"}},
     &LineParser::key},
    {{"load", "load N", {"load N", "the scene with build index N"}}, &LineParser::load},
    {{"print", "print QUERY", {"print QUERY", "its value"}, {}, true}, &LineParser::print},
    {{"expect",
      "expect QUERY VALUE",
      {"expect QUERY VALUE", "QUERY must read VALUE"},
      {"expect log|stdout TEXT, expect no-log|no-stdout [TEXT]"},
      true,
      Draws::in_some_forms},
     &LineParser::expect},
    {{"help", "help", {}, {}, true}, &LineParser::help},
    {{"tree",
      "tree [PATH]",
      {"tree [PATH]", "the objects, their active flags and components"},
      {},
      true},
     &LineParser::tree},
    {{"fields",
      "fields PATH[:Class]",
      {"fields PATH[:Class]", "a component's fields and values"},
      {},
      true},
     &LineParser::fields},
}};

}  // namespace

namespace {

// Takes each type a CommandArg can hold; text falls to the last branch and is quoted as a word, so
// spaces in it survive being split again.
std::string argument_text(const CommandArg& arg) {
  return std::visit(
      [](const auto& value) -> std::string {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return "";
        else if constexpr (std::is_same_v<V, bool>)
          return value ? "true" : "false";
        else if constexpr (std::is_same_v<V, std::int64_t>)
          return std::to_string(value);
        else if constexpr (std::is_same_v<V, double>) {
          // 40 characters are ample: the longest finite double in this form, sign and exponent
          // included, takes 24 and the closing zero.
          char text[40];
          std::snprintf(text, sizeof text, "%.17g", value);  // reads back to the same double
          return text;
        } else
          return quoted_word(value);
      },
      arg);
}

// The reverse of how scroll reads a coordinate: an axis that is kept is written as `-`.
std::string coordinate_text(const std::optional<float>& value) {
  return value ? query_text(*value) : "-";
}

// One writer per kind of line: what it writes, the parser reads back to the same command.
struct LineText {
  std::string operator()(const Nothing&) const { return ""; }
  std::string operator()(const SetDelta& delta) const { return "dt " + query_text(delta.seconds); }
  std::string operator()(const RunFrames& frames) const {
    return "frames " + std::to_string(frames.count);
  }
  std::string operator()(const RunSeconds& seconds) const {
    return "seconds " + query_text(seconds.seconds);
  }
  // The query is written as the script spelled it, not rebuilt from its parsed form.
  std::string operator()(const RunUntil& until) const {
    return "until " + quoted_word(until.query.written) + " " + quoted_word(until.value) +
           " within " + query_text(until.within_seconds);
  }
  std::string operator()(const Press& press) const { return "press " + quoted_word(press.path); }
  std::string operator()(const CallCommand& call) const {
    return "call " + quoted_word(call.path) + " " + call.info->name + "." + call.command->name +
           (std::holds_alternative<std::monostate>(call.arg) ? "" : " " + argument_text(call.arg));
  }
  // The path, class and field are quoted together, because the parser expects them as one word
  // even when the path has spaces.
  std::string operator()(const SetField& set) const {
    return "set " + quoted_word(set.path + ":" + set.info->name + "." + set.field->name) + " " +
           quoted_word(set.value);
  }
  std::string operator()(const SetActive& set) const {
    return (set.active ? "activate " : "deactivate ") + quoted_word(set.path);
  }
  // Writes both axes, so `scroll list 5` comes back as `scroll list 5 -`, which parses to the same
  // command.
  std::string operator()(const Scroll& scroll) const {
    return "scroll " + quoted_word(scroll.path) + " " + coordinate_text(scroll.x) + " " +
           coordinate_text(scroll.y);
  }
  std::string operator()(const Tap& tap) const {
    if (!tap.path.empty()) return "tap " + quoted_word(tap.path);
    return "tap " + query_text(tap.point.x) + " " + query_text(tap.point.y);
  }
  // FRAMES is written even when the script left it out: a drag with the default ends in 10, plus
  // `held` if it is held.
  std::string operator()(const Drag& drag) const {
    return (drag.continues ? "drag-on " : "drag " + quoted_word(drag.path) + " ") +
           query_text(drag.delta.x) + " " + query_text(drag.delta.y) + " " +
           std::to_string(drag.frames) + (drag.held ? " held" : "");
  }
  std::string operator()(const Hold& hold) const {
    return "hold " + quoted_word(hold.path) + " " + query_text(hold.seconds);
  }
  std::string operator()(const Wheel& wheel) const {
    return "wheel " + quoted_word(wheel.path) + " " + query_text(wheel.turn.x) + " " +
           query_text(wheel.turn.y);
  }
  std::string operator()(const KeyPress& key) const {
    return "key " + quoted_word(chord_name(key.keys));
  }
  std::string operator()(const FrameInput& input) const {
    std::vector<std::string> parts;
    if (!input.keys.empty()) parts.push_back((*this)(KeyPress{input.keys}));
    // Runs one step past the last pointer entry, because a drag written last has before_drag equal
    // to the size. With one tap before the drag, step 0 writes the tap and step 1 the drag.
    for (std::size_t i = 0; i <= input.pointer.size(); ++i) {
      if (input.drag && i == input.before_drag) parts.push_back((*this)(*input.drag));
      if (i < input.pointer.size())
        parts.push_back(
            std::visit([this](const auto& part) { return (*this)(part); }, input.pointer[i]));
    }
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : " & ") + part;
    return line;
  }
  std::string operator()(const Help&) const { return "help"; }
  std::string operator()(const Tree& tree) const {
    return tree.path ? "tree " + quoted_word(*tree.path) : "tree";
  }
  std::string operator()(const Fields& fields) const {
    return "fields " +
           quoted_word(fields.only ? fields.path + ":" + fields.only->name : fields.path);
  }
  std::string operator()(const LoadScene& load) const {
    return "load " + std::to_string(load.build_index);
  }
  std::string operator()(const Print& print) const {
    return "print " + quoted_word(print.query.written);
  }
  std::string operator()(const ExpectValue& expect) const {
    return "expect " + quoted_word(expect.query.written) + " " + quoted_word(expect.value);
  }
  std::string operator()(const ExpectLine& expect) const {
    return std::string(expect.stream == Stream::log ? "expect log " : "expect stdout ") +
           quoted_word(expect.text);
  }
  std::string operator()(const ExpectNoLine& expect) const {
    const std::string head = expect.stream == Stream::log ? "expect no-log" : "expect no-stdout";
    return expect.text ? head + " " + quoted_word(*expect.text) : head;
  }
  std::string operator()(const ExpectScreenshot& expect) const {
    std::string text = "expect screenshot " + quoted_word(expect.file.string());
    // The words are read by position, so a SHARE needs CHANNELS before it even when that is 0: 0
    // and 0.5 are written as `0 0.5%`. When both are zero, neither is written.
    if (expect.tolerance.channel != 0 || expect.tolerance.share_percent != 0.0) {
      text += " " + std::to_string(expect.tolerance.channel);
      if (expect.tolerance.share_percent != 0.0)
        text += " " + query_text(expect.tolerance.share_percent) + "%";
    }
    return text;
  }
  std::string operator()(const ExtensionLine& line) const { return line.command->text(); }
};

}  // namespace

// A new kind of command needs its own writer in LineText; without one this visit does not compile.
std::string line_text(const ScriptCommand& command) {
  return std::visit(LineText{}, command);
}

// The text of a line that changes the app's state directly, or nothing for other lines. An
// extension's command answers for itself. The engine's kinds are listed by hand, so a new one
// counts as not acting until it is added here, and the compiler will not point that out.
std::optional<std::string> state_line_text(const ScriptCommand& command) {
  const bool acts = std::visit(
      [](const auto& line) {
        using Line = std::decay_t<decltype(line)>;
        if constexpr (std::is_same_v<Line, ExtensionLine>)
          return line.command->acts_on_app();
        else
          return std::is_same_v<Line, Press> || std::is_same_v<Line, CallCommand> ||
                 std::is_same_v<Line, SetField> || std::is_same_v<Line, SetActive> ||
                 std::is_same_v<Line, Scroll> || std::is_same_v<Line, LoadScene>;
      },
      command);
  if (!acts) return std::nullopt;
  return line_text(command);
}

std::span<const ScriptVerb> script_verbs() {
  using Rows = std::array<ScriptVerb, std::tuple_size_v<decltype(LineParser::table)>>;
  // Copied out of the parser's table on the first call and kept for the rest of the program, so
  // the span returned stays valid. The size comes from the table, so the two cannot drift apart.
  static const Rows rows = [] {
    Rows all;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = LineParser::table[i].row;
    return all;
  }();
  return rows;
}

std::string_view engine_queries_help() {
  return "PATH.active .text .x .y .z, PATH:Class.field, Class.value, frame, time";
}

Result<PointerHold> after_line(const ScriptCommand& command, PointerHold before, int line) {
  const Drag* drag = std::get_if<Drag>(&command);
  // A drag joined to other input with `&` presses or moves the pointer just as one on its own line
  // does.
  if (const auto* input = std::get_if<FrameInput>(&command); input != nullptr && input->drag)
    drag = &*input->drag;
  const bool hold = std::holds_alternative<Hold>(command);
  if (drag == nullptr && !hold) return before;
  if (drag != nullptr && drag->continues) {
    if (!before.held_since)
      return Problem::invalid(
          "drag-on moves on a pointer that a drag ... held left down, and none is down here: "
          "drag PATH DX DY FRAMES held comes first");
    // A drag-on that stays held keeps the first drag's line number, not its own, so a later
    // message names the line where the pointer went down.
    return PointerHold{drag->held ? before.held_since : std::nullopt};
  }
  if (before.held_since) {
    return Problem::invalid(std::string(hold ? "hold" : "drag") +
                            ": the pointer is still down from the held drag of line " +
                            std::to_string(*before.held_since) +
                            "; drag-on moves it on and lets it go (drag-on 0 0 1 where it is)");
  }
  // A hold lets go by its own end, so it leaves the pointer up; so does a drag without `held`. The
  // null test is needed because a hold arrives here with no drag.
  return PointerHold{drag != nullptr && drag->held ? std::optional<int>(line) : std::nullopt};
}

// Reads a word as the kind of argument the command declares. Booleans are exactly `true` or
// `false`, so 1 or True is refused, while text takes the word as it is.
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
    // No word fits a command that takes nothing; `call` returns before asking for this kind.
    // Without a default branch, compilers can warn when a new kind is not handled.
    case ArgKind::none:
      break;
  }
  return std::nullopt;
}

Result<ScriptCommand> parse_command(std::string_view line, const Registry& registry,
                                    const VerbTable& verbs) {
  Result<std::vector<std::string>> words = split_words(line);
  if (!words) return words.problem();
  // A line without words is a valid command that does nothing, not a problem; it also keeps the
  // parser from reading a verb that is not there.
  if (words->empty()) return Nothing{};
  LineParser parser(registry, verbs);
  const std::string& verb = words->front();
  // `&` joins lines only after these verbs and as a word of its own. Elsewhere it stays ordinary
  // text, so `print` or `expect` can be given it as a word. Later parts are not looked at here:
  // frame_input refuses those that cannot share a frame.
  if ((verb == "key" || verb == "tap" || verb == "wheel" || verb == "drag" || verb == "drag-on") &&
      std::find(words->begin(), words->end(), "&") != words->end())
    return parser.frame_input(*words);
  return parser.parse(*words);
}

}  // namespace bv
