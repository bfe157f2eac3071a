#pragma once
// One line of a scenario script, read and checked (docs/scenarios.md, "Language"): the command,
// its numbers parsed, its query and class names found in the registry. What a line acts on at
// run time (objects, components) is only looked up when it runs. Pure, given the registry.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/class_info.h"
#include "core/math_types.h"
#include "core/registry.h"
#include "core/result.h"
#include "image/screenshot_compare.h"
#include "input/keys.h"
#include "script/scenario_extension.h"
#include "script/scenario_query.h"
#include "script/script_verb.h"
#include "script/verb_table.h"

namespace bv {

// The longest a `seconds`, `until ... within` or `frames` line may run: long enough for any run
// a person waits for, short enough that frame time still advances by the smallest delta.
inline constexpr double longest_run_seconds = 10'000'000.0;  // about 116 days
inline constexpr std::int64_t longest_run_frames = 1'000'000'000;

struct SetDelta {
  float seconds = 0.0f;
};
struct RunFrames {
  std::int64_t count = 0;
};
struct RunSeconds {
  double seconds = 0.0;
};
struct RunUntil {
  Query query;
  std::string value;
  double within_seconds = 0.0;
};
struct Press {
  std::string path;
};
struct CallCommand {
  std::string path;
  const ClassInfo* info = nullptr;
  const CommandInfo* command = nullptr;
  CommandArg arg;
};
// An editor field edited in place, as the inspector edits it (engine/live_edit.h).
struct SetField {
  std::string path;
  const ClassInfo* info = nullptr;
  const FieldInfo* field = nullptr;
  std::string value;
};
struct SetActive {
  std::string path;
  bool active = true;
};
struct Scroll {
  std::string path;
  std::optional<float> x;  // none: keeps that coordinate (written "-")
  std::optional<float> y;
};
// The user's pointer and keys, through the input path of a frame (input/user_input.h).
struct Tap {
  Vec2 point;
  std::string path;  // set: the middle of that object's rectangle instead
};
// `drag PATH ...` puts the pointer down on PATH; `drag-on ...` (continues) moves the pointer a
// held drag left down, from where it is. Either releases it in its last frame, unless held.
struct Drag {
  std::string path;  // empty when it continues
  Vec2 delta;
  std::int64_t frames = 10;
  bool held = false;
  bool continues = false;
};
struct Hold {
  std::string path;
  double seconds = 0.0;
};
struct Wheel {
  std::string path;
  Vec2 turn;
};
struct KeyPress {
  std::vector<Key> keys;  // pressed in one frame, in order (a chord)
};
// Key, tap, wheel and drag lines joined by `&`: their input in one frame, as a window's input
// phase takes it, the keys first, then the pointer's taps (each a finger of its own) and turns in
// order. With a drag the line runs the drag's frames: what comes before it joins its first frame
// (before the pointer goes down or moves on), what comes after it joins its last one (after the
// release, or the last move of a drag that ends held).
struct FrameInput {
  std::vector<Key> keys;
  std::vector<std::variant<Tap, Wheel>> pointer;
  std::optional<Drag> drag;
  std::size_t before_drag = 0;  // the pointer's parts in the drag's first frame
};
struct LoadScene {
  int build_index = 0;
};
struct Print {
  Query query;
};
struct ExpectValue {
  Query query;
  std::string value;
};
enum class Stream { log, standard_output };
struct ExpectLine {
  Stream stream = Stream::log;
  std::string text;
};
struct ExpectNoLine {
  Stream stream = Stream::log;
  std::optional<std::string> text;  // none: no line at all
};
// The frame as drawn against a reference PNG (image/screenshot_compare.h); `file` is resolved
// against the script's folder when the script is checked.
struct ExpectScreenshot {
  std::filesystem::path file;
  ScreenshotTolerance tolerance;
};
// A line of an extension, parsed by it.
struct ExtensionLine {
  ScenarioExtension* extension = nullptr;
  std::shared_ptr<const ExtensionCommand> command;
};
// The console's looks at the scene (script/scenario_inspect.h); in scripts too.
struct Help {};
struct Tree {
  std::optional<std::string> path;  // none: every root
};
struct Fields {
  std::string path;
  const ClassInfo* only = nullptr;  // none: every component on the object
};
struct Nothing {};  // a blank or comment line

using ScriptCommand =
    std::variant<Nothing, SetDelta, RunFrames, RunSeconds, RunUntil, Press, CallCommand, SetField,
                 SetActive, Scroll, Tap, Drag, Hold, Wheel, KeyPress, FrameInput, Help, Tree,
                 Fields, LoadScene, Print, ExpectValue, ExpectLine, ExpectNoLine, ExpectScreenshot,
                 ExtensionLine>;

// The command of a line (Nothing for a blank or comment line), or why the line is invalid. Its
// verb is looked up in `verbs`, the session's table.
Result<ScriptCommand> parse_command(std::string_view line, const Registry& registry,
                                    const VerbTable& verbs);

// The engine's verbs, in the order of docs/scenarios.md's tables; the extensions' verbs (ads,
// share, screenshot, the window's) are theirs.
std::span<const ScriptVerb> script_verbs();
// The engine's queries as `help` lists them.
std::string_view engine_queries_help();

// The line as a script writes it, which parse_command reads back to the same command: how a
// recording writes any line. "" for Nothing.
std::string line_text(const ScriptCommand& command);

// The line that does what `command` did, for those that change the app's state between frames
// outside the user's input path: press, call, set, activate, deactivate, scroll, load and the lines
// of extensions that act on the app. Nothing for the others (time, the user's pointer and keys,
// looks).
std::optional<std::string> state_line_text(const ScriptCommand& command);

// A drag that ends held leaves the pointer down for the lines after it, until a `drag-on` lets
// it go: the problem of a line that does not fit the pointer as the lines before left it
// (`held_since`: the line of the drag that holds it, none when it is up), else where it leaves
// it. The same rule for a script when it is checked and for a line when it runs.
struct PointerHold {
  std::optional<int> held_since;
};
Result<PointerHold> after_line(const ScriptCommand& command, PointerHold before, int line);

// Reads a command argument of the given kind from its script word.
std::optional<CommandArg> parse_argument(ArgKind kind, std::string_view word);

}  // namespace bv
