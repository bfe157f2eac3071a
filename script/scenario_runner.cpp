/*
 * Checks the lines of a scenario, runs them against the runtime and turns each outcome into
 * messages, counts and an exit status. A script is parsed whole by check() before run() carries
 * out its first command, while a console line is parsed and run at once. Both ways meet in
 * run_command(), which picks the perform() overload for the command and then asks the extensions
 * what they saw. Frames are driven only in step(), so the waits, taps and drags all notice a stop
 * or an extension's finding there. The held pointer, the places reached in the two line records,
 * the counts and the frame step carry over from line to line. m_line has to be set before a
 * command runs, since messages and timeline marks take it from there.
 */
#include "script/scenario_runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <istream>

#include "core/limits.h"
#include "core/scene_object.h"
#include "engine/live_edit.h"
#include "engine/scene_walk.h"
#include "engine/ui_components.h"
#include "image/png_decoder.h"
#include "image/png_encoder.h"
#include "input/hit_testing.h"
#include "input/keys.h"
#include "script/scenario_inspect.h"
#include "script/script_words.h"

namespace bv {
namespace {

// Whether the folder `file` goes in, its links resolved as far as they exist, is in `folder`.
bool stays_inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  // Errors come back in `ec`, not as exceptions, and a path that cannot be resolved counts as
  // outside.
  std::error_code ec;
  // An empty folder, as a script named without one has, stands for the current directory. Only the
  // part of a path that exists is resolved, so a reference not written yet can still be checked.
  const std::filesystem::path base =
      std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  if (ec) return false;
  const std::filesystem::path target =
      std::filesystem::weakly_canonical(file.parent_path().empty() ? "." : file.parent_path(), ec);
  if (ec) return false;
  // Paths are compared name by name, not as text: /a/bc is not inside /a/b, because the last names
  // differ, while /a/b/c uses up all of /a/b. Giving both ends keeps a target shorter than the
  // base from being read past its end.
  const auto [stop, ignored] =
      std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return stop == base.end();
}

// Nothing inside the text is escaped; this is for messages, not for lines to be parsed again.
std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string stream_name(Stream stream) {
  return stream == Stream::log ? "log" : "stdout";
}

std::string recent_lines(const LineRecord& record, std::size_t from) {
  const std::size_t count = record.size() - from;
  if (count == 0) return "none came";
  constexpr std::size_t shown = 3;
  std::string out;
  const std::size_t start = std::max(from, record.first_kept());
  for (std::size_t i = start; i < record.size() && i < start + shown; ++i) {
    out += (out.empty() ? "" : ", ") + in_quotes(record.line(i).text);
  }
  if (count > shown) out += ", ... (" + std::to_string(count) + " lines)";
  return "since then: " + out;
}

// Every kind of problem other than a failed one ends as invalid.
ExitStatus exit_status_of(const Problem& problem) {
  return problem.kind == Problem::Kind::failed ? ExitStatus::failed : ExitStatus::invalid;
}

// A read that cannot be made at all, as opposed to one the run made fail.
bool invalid(const Result<std::string>& read) {
  return !read && read.problem().kind == Problem::Kind::invalid;
}

// A script's lines one by one, numbered from 1; the last one may end without a newline.
class ScriptLines {
 public:
  // `start` and `number` let a reader take up a text midway: `number` is that of the line before
  // `start`, because next() counts up before it hands a line out.
  explicit ScriptLines(std::string_view text, std::size_t start = 0, int number = 0)
      : m_text(text), m_next(start), m_number(number) {}
  bool next(std::string_view& line) {
    if (m_next >= m_text.size()) return false;
    m_start = m_next;
    // Without a further newline find() gives npos, which min() cuts to the size. In "a\nb" the
    // first line ends at 1 and the next starts at 2; the second ends at 3, m_next becomes 4 and
    // the reader is done. A newline at the very end therefore adds no empty line.
    const std::size_t end = std::min(m_text.find('\n', m_start), m_text.size());
    line = m_text.substr(m_start, end - m_start);
    m_next = end + 1;
    ++m_number;
    return true;
  }
  int number() const { return m_number; }
  std::size_t start_of_line() const { return m_start; }

 private:
  std::string_view m_text;
  std::size_t m_next;
  std::size_t m_start = 0;
  int m_number;
};

// How many lines since `from` are no longer kept, for messages; empty when none.
std::string lines_not_kept(const LineRecord& record, std::size_t from) {
  if (record.first_kept() <= from) return {};
  return " (" + std::to_string(record.first_kept() - from) +
         " lines since then are no longer kept: a run keeps its last " +
         std::to_string(LineRecord::kept_lines) + ")";
}

// Spells the drag much as a script does, for the timeline. A drag-on names no path, since it goes
// on from where the pointer is.
std::string drag_text(const Drag& drag) {
  return (drag.continues ? "drag-on " : "drag " + drag.path + " ") + query_text(drag.delta.x) +
         " " + query_text(drag.delta.y) + (drag.held ? " held" : "");
}

}  // namespace

// The session and the frame driver are held by pointer, so both must outlive the runner.
ScenarioRunner::ScenarioRunner(ScenarioSession& session, FrameDriver& frames, float delta_seconds,
                               MessageSink messages)
    : m_session(&session),
      m_frames(&frames),
      m_delta_seconds(delta_seconds),
      m_messages(std::move(messages)),
      m_watched_extensions(session.extensions()) {}

std::string ScenarioRunner::summary() const {
  return std::to_string(m_passed) + " passed, " + std::to_string(m_failed) + " failed";
}

void ScenarioRunner::say(std::string_view text) const {
  // The place comes from m_script and m_line, so both must be current before anything is said.
  // Without a sink the message is dropped.
  if (m_messages) m_messages(m_script + ":" + std::to_string(m_line) + ": " + std::string(text));
}

// Parses a script's line, refuses taps off the screen and puts a screenshot's file beside the
// script. check() asks for the tests on references; the second parse of a long script's lines,
// during the run, leaves them out and only needs the same path again.
Result<ScriptCommand> ScenarioRunner::read_script_line(std::string_view line,
                                                       const VerbTable& verbs,
                                                       bool check_references) {
  Result<ScriptCommand> parse =
      on_screen(parse_command(line, m_session->runtime().registry(), verbs));
  // This points into `parse`, so changing the file below changes the command that is returned.
  auto* shot = parse ? std::get_if<ExpectScreenshot>(&*parse) : nullptr;
  if (shot == nullptr) return parse;
  // References live beside the script; a missing one stops the script before it runs.
  const std::filesystem::path folder = std::filesystem::path(m_script).parent_path();
  // An absolute file replaces the folder when joined to it, which is why the result still has to
  // go through stays_inside().
  shot->file = folder / shot->file;
  if (!check_references) return parse;
  std::error_code ignored;
  if (!stays_inside(folder, shot->file)) {
    return Problem::invalid("expect screenshot: \"" + shot->file.string() +
                            "\" is outside the script's folder through a link");
  }
  // When references are being updated a missing file is no problem, as the run is about to write
  // it. A file whose state cannot be read counts as missing.
  if (m_screenshots == Screenshots::compare &&
      !std::filesystem::is_regular_file(shot->file, ignored)) {
    return Problem::invalid("expect screenshot: no reference image \"" + shot->file.string() +
                            "\" (write it with --update-screenshots)");
  }
  return parse;
}

// Goes on after a bad line, so one check reports every problem in the script. Only the first
// CheckedScript::parsed_lines commands are kept parsed; from there on the script keeps its text
// and is parsed again as it runs, which bounds the memory taken by parsed commands.
ScenarioRunner::CheckedScript ScenarioRunner::check(std::string text,
                                                    std::string_view script_name) {
  m_script = script_name;
  const VerbTable& verbs = m_session->verbs();
  CheckedScript script;
  ScriptLines lines{text};
  std::string_view line;
  // A copy, because checking must not move the runner's own pointer state: the run starts from
  // m_pointer_hold as it is now.
  PointerHold pointer = m_pointer_hold;  // as the lines before leave it, each run as it would
  while (lines.next(line)) {
    Result<ScriptCommand> parse = read_script_line(line, verbs, true);
    if (parse) {
      // A line can parse and still not fit the pointer state left by the lines before it. Such a
      // line becomes a problem like any other and leaves `pointer` unchanged for the next one.
      if (Result<PointerHold> after = after_line(*parse, pointer, lines.number()); !after)
        parse = after.problem();
      else
        pointer = *after;
    }
    if (!parse) {
      // report() takes the number from m_line, which nothing else sets during a check.
      m_line = lines.number();
      report(parse.problem());
      script.valid = false;
    } else if (std::holds_alternative<Nothing>(*parse)) {
      continue;
    } else if (script.commands.size() < CheckedScript::parsed_lines) {
      script.commands.emplace_back(lines.number(), *std::move(parse));
    } else if (script.rest == std::string::npos) {
      script.rest = lines.start_of_line();
      script.rest_line = lines.number() - 1;
    }
  }
  // Moved only after the loop, because `lines` and `line` are views into `text`. The rest is
  // remembered as an offset, not a view, so it stays right after the move.
  if (script.rest != std::string::npos) script.text = std::move(text);
  return script;
}

// Runs the parsed commands first, then parses and runs the remaining text line by line. The first
// line that fails, is invalid or is stopped ends the run with its status; reaching the end means
// held.
ExitStatus ScenarioRunner::run(const CheckedScript& script) {
  if (!script.valid) return ExitStatus::invalid;  // nothing runs
  for (const auto& [line, command] : script.commands) {
    if (const std::optional<ExitStatus> ended = run_script_line(line, command)) return *ended;
  }
  if (script.rest == std::string::npos) return ExitStatus::held;
  const VerbTable& verbs = m_session->verbs();
  ScriptLines lines{script.text, script.rest, script.rest_line};
  std::string_view line;
  while (lines.next(line)) {
    const Result<ScriptCommand> parse = read_script_line(line, verbs, false);
    if (!parse) {
      // The line passed its check before the run; what it names changed since.
      m_line = lines.number();
      report(parse.problem());
      return ExitStatus::invalid;
    }
    // Empty commands are passed over here as check() passed over them, so the hook after a line
    // sees the same lines in both parts of the script.
    if (std::holds_alternative<Nothing>(*parse)) continue;
    if (const std::optional<ExitStatus> ended = run_script_line(lines.number(), *parse))
      return *ended;
  }
  return ExitStatus::held;
}

// Visits the commands in script order without running them. Those past the parsed part live only
// for the call to `visit`, so it must not keep a reference to them; a line that no longer parses
// is passed over in silence. It relies on m_script still naming this script, for the folder of its
// screenshots.
void ScenarioRunner::each_command(const CheckedScript& script,
                                  const std::function<void(const ScriptCommand&)>& visit) {
  for (const auto& [line, command] : script.commands) visit(command);
  if (script.rest == std::string::npos) return;
  const std::vector<ScenarioExtension*> extensions = m_session->extensions();
  ScriptLines lines{script.text, script.rest, script.rest_line};
  std::string_view line;
  while (lines.next(line)) {
    const Result<ScriptCommand> parse = read_script_line(line, extensions, false);
    if (parse && !std::holds_alternative<Nothing>(*parse)) visit(*parse);
  }
}

// Gives no status when the script should go on. A stop outranks a failure of the same line, though
// that failure has been reported by then.
std::optional<ExitStatus> ScenarioRunner::run_script_line(int line, const ScriptCommand& command) {
  m_line = line;
  const LineOutcome outcome = run_command(command);
  // The hook comes before the report, so whatever it does precedes the line's own message.
  if (m_after_line) m_after_line();
  report(outcome);
  if (m_stopped) return ExitStatus::interrupted;
  if (!outcome) return exit_status_of(outcome.problem());
  return std::nullopt;
}

// Prints the message of good and bad outcomes alike, but keeps only problems in m_problems.
void ScenarioRunner::report(const LineOutcome& outcome) {
  if (!message_of(outcome).empty()) say(message_of(outcome));
  if (outcome) return;
  const ScriptProblem::Kind kind = exit_status_of(outcome.problem()) == ExitStatus::failed
                                       ? ScriptProblem::Kind::failed
                                       : ScriptProblem::Kind::invalid;
  if (m_problems.size() < script_problems_kept) {
    m_problems.push_back({kind, m_line, outcome.problem().what});
    return;
  }
  // Past the limit each line is only counted, in one entry where the uncounted ones begin.
  if (m_problems.size() == script_problems_kept) m_problems.push_back({kind, m_line, {}});
  // The list never grows beyond script_problems_kept + 1 entries, so from here on the last one is
  // the summary entry. It is rewritten for each further problem, and once one of those is invalid
  // its kind stays invalid.
  ScriptProblem& rest = m_problems.back();
  ++m_problems_not_kept;
  if (kind == ScriptProblem::Kind::invalid) rest.kind = kind;
  rest.message = "and " + std::to_string(m_problems_not_kept) +
                 (m_problems_not_kept == 1 ? " more line" : " more lines") +
                 " that failed or were invalid from here on (the report keeps the first " +
                 std::to_string(script_problems_kept) + "; each one was printed)";
}

// Drives one frame and tells whether another may follow. False can mean that no frame ran, as the
// runner was halted already, or that the frame just run brought the stop or an extension's
// problem.
bool ScenarioRunner::step() {
  if (halted()) return false;
  m_frames->frame(m_delta_seconds);
  watch();
  if (m_stop && m_stop()) m_stopped = true;
  return !halted();
}

// Keeps the first problem found: it returns before the next extension could overwrite it, and does
// nothing more until run_command() has taken the problem out.
void ScenarioRunner::watch() {
  if (!m_watched) return;
  for (ScenarioExtension* extension : m_watched_extensions) {
    m_watched = extension->watch();
    if (!m_watched) return;
  }
}

// The summary is sent even when the check found the script invalid and nothing ran.
ExitStatus ScenarioRunner::run_script(std::string_view text, std::string_view script_name) {
  const ExitStatus status = run(check(std::string(text), script_name));
  if (m_messages) m_messages(summary());
  return status;
}

ExitStatus ScenarioRunner::run_console(std::istream& in, std::string_view script_name) {
  return run_console(
      [this, &in]() -> std::optional<std::string> {
        prompt();
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        return line;
      },
      script_name);
}

// Unlike a script, the console goes on after a bad line. The status at the end is the worst one
// seen: a failed line followed by an invalid one gives invalid, whatever holds afterwards.
ExitStatus ScenarioRunner::run_console(const std::function<std::optional<std::string>()>& next_line,
                                       std::string_view script_name) {
  m_script = script_name;
  bool any_invalid = false;
  bool any_failed = false;
  while (std::optional<std::string> read = next_line()) {
    std::string& line = *read;
    ++m_line;
    if (m_line == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // as a script file
    const LineOutcome outcome = run_line(line);
    if (m_after_line) m_after_line();
    report(outcome);
    // The stop flag must be cleared, or step() would refuse every frame of the lines that follow.
    // A problem in the stopped line has been reported but does not enter the exit status.
    if (m_stopped) {
      // A stop ends the line, not the console: the prompt comes back.
      m_stopped = false;
      if (m_messages) {
        m_messages(std::string(m_script) + ":" + std::to_string(m_line) + ": stopped at frame " +
                   std::to_string(m_session->runtime().frame()));
      }
      continue;
    }
    if (outcome) continue;
    any_invalid = any_invalid || exit_status_of(outcome.problem()) == ExitStatus::invalid;
    any_failed = any_failed || exit_status_of(outcome.problem()) == ExitStatus::failed;
  }
  if (m_messages) m_messages(summary());
  if (any_invalid) return ExitStatus::invalid;
  return any_failed ? ExitStatus::failed : ExitStatus::held;
}

// The prompt goes to stderr, so output taken from stdout does not contain it.
void ScenarioRunner::prompt() const {
  if (m_prompt.empty()) return;
  std::fputs(m_prompt.c_str(), stderr);
  std::fflush(stderr);
}

// The console does not pass through read_script_line(), so a screenshot's file stays as
// parse_command() gave it instead of being put beside a script.
LineOutcome ScenarioRunner::run_line(std::string_view line) {
  return checked(
      on_screen(parse_command(line, m_session->runtime().registry(), m_session->verbs())));
}

// Turns a tap on a point outside the screen into an invalid line, whether it stands alone or among
// the parts of a combined one. Taps on a path pass here, as their point is only known when
// finger_on() looks for it during the run.
Result<ScriptCommand> ScenarioRunner::on_screen(Result<ScriptCommand> parse) const {
  if (!parse) return parse;
  std::vector<const Tap*> taps;
  if (const Tap* tap = std::get_if<Tap>(&*parse)) taps.push_back(tap);
  if (const FrameInput* input = std::get_if<FrameInput>(&*parse)) {
    for (const auto& part : input->pointer) {
      if (const Tap* tap = std::get_if<Tap>(&part)) taps.push_back(tap);
    }
  }
  const ScreenSize screen = m_session->screen();
  for (const Tap* tap : taps) {
    if (!tap->path.empty() || ScreenRect::whole(screen).contains(tap->point)) continue;
    return Problem::invalid("tap " + query_text(tap->point.x) + " " + query_text(tap->point.y) +
                            ": the point is off the screen (" + std::to_string(screen.width) + "x" +
                            std::to_string(screen.height) + " pixels, from 0 0 at the top left)");
  }
  return parse;
}

LineOutcome ScenarioRunner::checked(const Result<ScriptCommand>& parse) {
  if (!parse) return parse.problem();
  return run_command(*parse);
}

// Runs the command and then lets a problem found by an extension, in its frames or right after
// them, take the place of the line's outcome.
LineOutcome ScenarioRunner::run_command(const ScriptCommand& command) {
  LineOutcome outcome = run_one(command);
  watch();  // a line changes what the app shows between frames too
  if (m_watched) return outcome;
  // Taking the problem out resets m_watched, so the next line starts clear. A line that failed
  // itself was counted in not_held() or by the extension's overload; one that succeeded or was
  // invalid is counted now, so each line adds at most one failure for this.
  std::string why = std::exchange(m_watched, {}).problem().what;
  // What the watch found came first; the line's own failure, if any, is already counted.
  if (!outcome && outcome.problem().kind == Problem::Kind::failed)
    return Problem::failed(std::move(why));
  return not_held(std::move(why));
}

LineOutcome ScenarioRunner::run_one(const ScriptCommand& command) {
  // A script's lines were checked so already; the console's are here.
  const Result<PointerHold> pointer = after_line(command, m_pointer_hold, m_line);
  // A command that does not fit the pointer state is refused before it touches the app.
  if (!pointer) return pointer.problem();
  // One overload of perform() per command: a command without one does not compile.
  LineOutcome outcome = std::visit([this](const auto& c) { return perform(c); }, command);
  // Stored only on success, so a failed line leaves the pointer state that the next line is
  // checked against as it was.
  if (outcome) m_pointer_hold = *pointer;
  // The observer hears only of commands that worked and for which state_line_text() has a text.
  if (outcome && m_line_observer) {
    if (const std::optional<std::string> line = state_line_text(command)) m_line_observer(*line);
  }
  return outcome;
}

LineOutcome ScenarioRunner::perform(const Nothing& /*nothing*/) {
  return {};
}

// Holds for every later frame until the next such line; no frame runs here.
LineOutcome ScenarioRunner::perform(const SetDelta& delta) {
  m_delta_seconds = delta.seconds;
  return {};
}

LineOutcome ScenarioRunner::perform(const RunFrames& frames) {
  return run_frames(frames.count);
}

LineOutcome ScenarioRunner::perform(const RunSeconds& seconds) {
  return run_seconds(seconds.seconds);
}

LineOutcome ScenarioRunner::perform(const Help& /*help*/) {
  return LineOutcome(m_session->verbs().help());
}

// A halt ends the loop early and is still no failure of this line: run_command() picks up an
// extension's problem, and the caller sees the stop. A count of 0 runs nothing.
LineOutcome ScenarioRunner::run_frames(std::int64_t count) {
  for (std::int64_t i = 0; i < count && step(); ++i) {
  }
  return {};
}

// Measures the runtime's own clock instead of counting frames. If each frame adds 0.25 s, a wait
// of 0.3 s takes two frames; a wait of 0 takes none.
LineOutcome ScenarioRunner::run_seconds(double seconds) {
  // "At least S seconds", compared as the engine compares its waits.
  const Runtime& runtime = m_session->runtime();
  const double start = runtime.time();
  while (runtime.time() - start < seconds) {
    // Without this a clock that stands still would keep the loop going for ever.
    if (!advance()) return halted() ? LineOutcome{} : stalled();
  }
  return {};
}

// False means either a halt or a frame that left the clock where it was; callers ask halted() to
// tell them apart.
bool ScenarioRunner::advance() {
  const double before = m_session->runtime().time();
  if (!step()) return false;
  return m_session->runtime().time() != before;
}

LineOutcome ScenarioRunner::stalled() {
  // The frame driver may name its reason for holding time. Otherwise the step was too small to
  // change the time reached, as happens when a tiny dt is added to a large floating-point time.
  if (const std::optional<std::string> why = m_frames->holding()) {
    return not_held("frame time does not advance: " + *why);
  }
  return not_held("frame time no longer advances by dt " + query_text(m_delta_seconds) + " at " +
                  query_text(m_session->runtime().time()) + " s; use a larger dt");
}

// Looks before the first frame, so a value that is already there succeeds after 0 frames. A failed
// read, such as a missing object, just means waiting on; an invalid one ends the line. Success
// gives a message but does not count as a passed expectation.
LineOutcome ScenarioRunner::perform(const RunUntil& until) {
  Runtime& runtime = m_session->runtime();
  const double start = runtime.time();
  std::int64_t frames = 0;
  while (true) {
    const Result<std::string> read = read_query(until.query, runtime);
    if (invalid(read)) return read.problem();
    if (read && *read == until.value) {
      return until.query.written + " read " + in_quotes(until.value) + " after " +
             std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    }
    // The deadline is tested after the value, so a value that arrives with the last frame still
    // counts. With 0.25 s a frame and a limit of 0.5 s it reads at 0, 0.25 and 0.5 s, then fails
    // after 2 frames.
    if (runtime.time() - start >= until.within_seconds) {
      const std::string actual = read ? in_quotes(*read) : read.problem().what;
      return not_held("until " + until.query.written + " " + in_quotes(until.value) +
                      " failed: not within " + query_text(until.within_seconds) + " s (" +
                      std::to_string(frames) + " frames); it reads " + actual);
    }
    if (!advance()) return halted() ? LineOutcome{} : stalled();
    ++frames;
  }
}

std::string ScenarioRunner::no_object(const std::string& verb, const std::string& path) const {
  return verb + ": no object at " + in_quotes(path) +
         did_you_mean_path(m_session->runtime().world(), path);
}

SceneObject* ScenarioRunner::object_at(const std::string& path) const {
  return m_session->runtime().world().find(path);
}

LineOutcome ScenarioRunner::perform(const Press& press) {
  SceneObject* object = object_at(press.path);
  if (object == nullptr) return not_held(no_object("press", press.path));
  if (!object->active_in_hierarchy())
    return not_held("press: " + in_quotes(press.path) + " is not active in the hierarchy");
  Button* button = object->find_component<Button>();
  if (button == nullptr) return not_held("press: " + in_quotes(press.path) + " has no Button");
  // A control drawn on the screen is pressed where a finger could; one without a rectangle (a
  // scene's logic behind a button) keeps pressing as a call would.
  LineOutcome why;
  if (object->rect_layout() != nullptr && !finger_on("press", press.path, why)) return why;
  // Marked after the last check that can refuse and before the press itself, so marks the press
  // leads to follow it in the timeline.
  mark_action("press " + press.path);
  m_session->runtime().press(*button);
  return {};
}

// Calls the component directly: unlike press, it asks neither whether the object is active nor
// whether a finger could reach it.
LineOutcome ScenarioRunner::perform(const CallCommand& call) {
  SceneObject* object = object_at(call.path);
  if (object == nullptr) return not_held(no_object("call", call.path));
  Component* component = object->find_component(call.info->name);
  if (component == nullptr)
    return not_held("call: " + in_quotes(call.path) + " has no " + call.info->name);
  mark_action("call " + call.path + " " + call.info->name + "." + call.command->name);
  m_session->runtime().call(*component, *call.command, call.arg);
  return {};
}

LineOutcome ScenarioRunner::perform(const SetField& set) {
  const std::string target = set.path + ":" + set.info->name + "." + set.field->name;
  SceneObject* object = object_at(set.path);
  if (object == nullptr) return not_held(no_object("set", set.path));
  Component* component = object->find_component(set.info->name);
  if (component == nullptr)
    return not_held("set: " + in_quotes(set.path) + " has no " + set.info->name);
  // Marked before the text is converted, so a value the field refuses shows in the timeline as an
  // action followed by its failure.
  mark_action("set " + target + " " + set.value);
  if (const Result<> edited =
          set_field_from_text(*component, *set.field, set.value, m_session->runtime().registry());
      !edited)
    return not_held("set " + target + ": " + edited.problem().what);
  return {};
}

LineOutcome ScenarioRunner::perform(const SetActive& set) {
  const std::string verb = set.active ? "activate" : "deactivate";
  SceneObject* object = object_at(set.path);
  if (object == nullptr) return not_held(no_object(verb, set.path));
  mark_action(verb + " " + set.path);
  object->set_active(set.active);
  return {};
}

LineOutcome ScenarioRunner::perform(const Scroll& scroll) {
  SceneObject* object = object_at(scroll.path);
  if (object == nullptr) return not_held(no_object("scroll", scroll.path));
  RectLayout* rect = object->rect_layout();
  if (rect == nullptr)
    return not_held("scroll: " + in_quotes(scroll.path) + " has no rectangle layout");
  const Vec2 was = rect->anchored_position();
  // An axis the line leaves out keeps its position: from (0, 40), a scroll giving only y 120 goes
  // to (0, 120). The target is absolute, and it is set without a gesture or a frame.
  const Vec2 to{scroll.x.value_or(was.x), scroll.y.value_or(was.y)};
  mark_action("scroll " + scroll.path + " " + query_text(to.x) + " " + query_text(to.y));
  rect->set_anchored_position(to);
  return {};
}

// The middle of the object's rectangle, without asking whether something lies over it; finger_on()
// is the stricter choice for touches. `why` is filled whenever no point is returned.
std::optional<Vec2> ScenarioRunner::centre_of(const std::string& verb, const std::string& path,
                                              LineOutcome& why) {
  const SceneObject* object = object_at(path);
  if (object == nullptr) {
    why = not_held(no_object(verb, path));
    return std::nullopt;
  }
  if (!object->active_in_hierarchy()) {
    why = not_held(verb + ": " + in_quotes(path) + " is not active in the hierarchy");
    return std::nullopt;
  }
  const RectLayout* rect = object->rect_layout();
  if (rect == nullptr) {
    why = not_held(verb + ": " + in_quotes(path) + " has no rectangle on screen to point at");
    return std::nullopt;
  }
  const Vec2 corner = screen_position(*object);
  // A corner at (100, 50) and a size of 80 by 20 give (140, 60).
  return Vec2{corner.x + rect->size().x / 2.0f, corner.y + rect->size().y / 2.0f};
}

// Finds a point where a touch would really reach the object, which need not be its centre. `why`
// is filled whenever no point is returned, so callers can return it as the line's outcome.
std::optional<Vec2> ScenarioRunner::finger_on(const std::string& verb, const std::string& path,
                                              LineOutcome& why) {
  const SceneObject* object = object_at(path);
  if (object == nullptr) {
    why = not_held(no_object(verb, path));
    return std::nullopt;
  }
  const FingerReach reach =
      finger_reach(m_session->runtime().world(), *object, m_session->screen());
  if (!reach.point) {
    why = not_held(verb + ": " + reach.why_not);
    return std::nullopt;
  }
  // A point that finger_reach() accepts may still lie under something only the input layer knows
  // of, so both have to agree.
  if (const std::optional<std::string> overlay = m_frames->input().covering(*reach.point)) {
    why = not_held(verb + ": " + in_quotes(path) + " is covered by " + *overlay);
    return std::nullopt;
  }
  return reach.point;
}

LineOutcome ScenarioRunner::perform(const Tree& tree) {
  const World& world = m_session->runtime().world();
  if (!tree.path) return LineOutcome("tree\n" + tree_text(world, nullptr));
  const SceneObject* object = object_at(*tree.path);
  if (object == nullptr) return not_held(no_object("tree", *tree.path));
  return LineOutcome("tree " + *tree.path + "\n" + tree_text(world, object));
}

LineOutcome ScenarioRunner::perform(const Fields& fields) {
  const SceneObject* object = object_at(fields.path);
  if (object == nullptr) return not_held(no_object("fields", fields.path));
  const std::string text = fields_text(*object, fields.only);
  // Empty text is a failure, with a message that depends on whether the line asked for one
  // component type or for all of them.
  if (text.empty()) {
    return not_held("fields: " + in_quotes(fields.path) + " has " +
                    (fields.only ? "no " + fields.only->name : std::string("no components")));
  }
  const std::string named = fields.only ? fields.path + ":" + fields.only->name : fields.path;
  return LineOutcome("fields " + named + "\n" + text);
}

LineOutcome ScenarioRunner::perform(const Tap& tap) {
  Vec2 point = tap.point;
  if (!tap.path.empty()) {
    LineOutcome why;
    const std::optional<Vec2> centre = finger_on("tap", tap.path, why);
    if (!centre) return why;
    point = *centre;
    mark_action("tap " + tap.path);
  } else {
    mark_action("tap " + query_text(point.x) + " " + query_text(point.y));
  }
  PointerGestures& pointer = m_frames->input().gestures();
  // Down and up both go in before the frame, so the whole tap falls into one frame, and its effect
  // can be read by the next line.
  pointer.down(tapping_pointer(), point);
  pointer.up(tapping_pointer(), point);
  return run_frames(1);
}

PointerId ScenarioRunner::tapping_pointer() const {
  // While a pointer is held, a tap comes from finger 0 instead of the mouse, which keeps the two
  // apart.
  return m_pointer_hold.held_since ? PointerId{0} : mouse_pointer;
}

LineOutcome ScenarioRunner::perform(const Drag& drag) {
  LineOutcome why;
  // Where a drag begins is touched as a finger would; a drag-on goes on from where it is.
  const std::optional<Vec2> start =
      drag.continues ? std::optional<Vec2>(m_pointer_at) : finger_on("drag", drag.path, why);
  if (!start) return why;
  mark_action(drag_text(drag));
  run_drag(drag, *start, {});
  return {};
}

// Needs at least one frame in the drag: with none, the pointer would go down and neither move nor
// come up, and `after` would not be called.
void ScenarioRunner::run_drag(const Drag& drag, Vec2 start, const std::function<void()>& after) {
  // One step of the way in each frame; the last one releases, unless the drag ends held.
  if (!drag.continues) m_frames->input().gestures().down(start);
  // A drag of (100, 0) over 4 frames from x 10 passes 35, 60, 85 and 110. The share of the last
  // step is exactly 1, so rounding in the shares does not shift the end.
  for (std::int64_t i = 1; i <= drag.frames; ++i) {
    const float share =
        static_cast<float>(static_cast<double>(i) / static_cast<double>(drag.frames));
    const Vec2 at{start.x + drag.delta.x * share, start.y + drag.delta.y * share};
    PointerGestures& pointer = m_frames->input().gestures();
    // The last step is a release at the end point in place of a move. A held drag moves there and
    // stays down for a drag-on, which starts from m_pointer_at.
    if (i == drag.frames && !drag.held)
      pointer.up(at);
    else
      pointer.move(at);
    m_pointer_at = at;
    // Called before the last frame is driven, so what it gives lands in the same frame as the
    // release.
    if (i == drag.frames && after) after();
    if (!step()) break;
  }
}

LineOutcome ScenarioRunner::perform(const Hold& hold) {
  LineOutcome why;
  const std::optional<Vec2> at = finger_on("hold", hold.path, why);
  if (!at) return why;
  mark_action("hold " + hold.path + " " + query_text(static_cast<float>(hold.seconds)));
  m_frames->input().gestures().down(*at);
  const LineOutcome held_down = run_seconds(hold.seconds);
  // The pointer is lifted even when the wait was stopped or time stood still, so a failed hold
  // leaves nothing pressed for later lines. The frame after it lets the app see the release.
  m_frames->input().gestures().up(*at);
  if (!held_down) return held_down;
  return run_frames(1);
}

LineOutcome ScenarioRunner::perform(const Wheel& wheel) {
  LineOutcome why;
  // A wheel turn needs only the centre of an active object with a rectangle; whether something
  // covers that point is not asked.
  const std::optional<Vec2> at = centre_of("wheel", wheel.path, why);
  if (!at) return why;
  mark_action("wheel " + wheel.path + " " + query_text(wheel.turn.x) + " " +
              query_text(wheel.turn.y));
  m_frames->input().gestures().wheel(*at, wheel.turn);
  return run_frames(1);
}

LineOutcome ScenarioRunner::perform(const KeyPress& key) {
  mark_action("key " + quoted_word(chord_name(key.keys)));
  // All keys of the chord go in before the one frame, so the app gets them together.
  for (const Key pressed : key.keys) m_frames->input().press_key(pressed);
  return run_frames(1);
}

LineOutcome ScenarioRunner::perform(const FrameInput& input) {
  // Every part is checked before any is given: a line that fails gives the frames nothing.
  std::vector<Vec2> points;
  std::string action = input.keys.empty() ? "" : "key " + quoted_word(chord_name(input.keys));
  const auto joined = [&action](const std::string& text) {
    action += (action.empty() ? "" : " & ") + text;
  };
  std::optional<Vec2> drag_start;
  // Runs one past the last part, because the drag may stand after all of them: with two taps and
  // before_drag 2, the drag is looked at when i is 2, and then the loop ends.
  for (std::size_t i = 0; i <= input.pointer.size(); ++i) {
    LineOutcome why;
    if (input.drag && i == input.before_drag) {
      drag_start = input.drag->continues ? std::optional<Vec2>(m_pointer_at)
                                         : finger_on("drag", input.drag->path, why);
      if (!drag_start) return why;
      joined(drag_text(*input.drag));
    }
    if (i == input.pointer.size()) break;
    const auto& part = input.pointer[i];
    std::optional<Vec2> at;
    std::string text;
    if (const Tap* tap = std::get_if<Tap>(&part)) {
      at = tap->path.empty() ? std::optional<Vec2>(tap->point) : finger_on("tap", tap->path, why);
      text = "tap " + (tap->path.empty() ? query_text(tap->point.x) + " " + query_text(tap->point.y)
                                         : tap->path);
    } else {
      const Wheel& wheel = std::get<Wheel>(part);
      at = centre_of("wheel", wheel.path, why);
      text =
          "wheel " + wheel.path + " " + query_text(wheel.turn.x) + " " + query_text(wheel.turn.y);
    }
    if (!at) return why;
    // One point for each pointer part and none for the drag, so points[i] always belongs to
    // input.pointer[i].
    points.push_back(*at);
    joined(text);
  }
  // The parts make one mark for the whole line, such as "tap 10 20 & tap 30 40".
  mark_action(action);
  for (const Key key : input.keys) m_frames->input().press_key(key);
  // Gives the parts from `first` up to but not including `end`, with the points found above;
  // nothing here can fail any more.
  const auto give = [&](std::size_t first, std::size_t end) {
    PointerGestures& pointer = m_frames->input().gestures();
    for (std::size_t i = first; i < end; ++i) {
      if (const Wheel* wheel = std::get_if<Wheel>(&input.pointer[i])) {
        pointer.wheel(points[i], wheel->turn);
        continue;
      }
      // Each tap a finger of its own, as a second finger is in the window.
      const auto finger = static_cast<PointerId>(i);
      pointer.down(finger, points[i]);
      pointer.up(finger, points[i]);
    }
  };
  if (!input.drag) {
    give(0, points.size());
    return run_frames(1);
  }
  // No frame runs between this and the start of the drag, so the parts written before the drag
  // share its first frame. Those written after it share its last frame, through run_drag()'s
  // callback; in a drag of one frame all of them fall together.
  give(0, input.before_drag);
  run_drag(*input.drag, *drag_start, [&] { give(input.before_drag, points.size()); });
  return {};
}

LineOutcome ScenarioRunner::perform(const LoadScene& load) {
  mark_action("load " + std::to_string(load.build_index));
  m_session->runtime().load_scene(load.build_index);
  return {};
}

LineOutcome ScenarioRunner::perform(const Print& print) {
  const Result<std::string> read = read_query(print.query, m_session->runtime());
  if (invalid(read)) return read.problem();
  // A failed read is shown in brackets and the line still succeeds; only a query that cannot be
  // read at all is a problem.
  return print.query.written + " = " + (read ? *read : "(" + read.problem().what + ")");
}

LineOutcome ScenarioRunner::perform(const ExpectValue& expect) {
  const Result<std::string> read = read_query(expect.query, m_session->runtime());
  if (invalid(read)) return read.problem();
  const std::string line = "expect " + expect.query.written + " " + quoted_word(expect.value);
  if (!read) return not_held(line + " failed: " + read.problem().what);
  // Values are compared as text, so the script must write them as read_query() does: a boolean
  // reads `true`, and 1 does not match it.
  if (*read == expect.value) return held(line);
  return not_held(line + " failed: expected " + in_quotes(expect.value) + ", actual " +
                  in_quotes(*read));
}

LineOutcome ScenarioRunner::perform(const ExpectLine& expect) {
  const bool log = expect.stream == Stream::log;
  const LineRecord& record = log ? m_session->log_record() : m_session->stdout_record();
  // A reference, because a match moves the place reached in this stream; log and stdout each have
  // their own.
  std::size_t& cursor = log ? m_log_cursor : m_stdout_cursor;
  const std::string line = "expect " + stream_name(expect.stream) + " " + quoted_word(expect.text);
  for (std::size_t i = std::max(cursor, record.first_kept()); i < record.size(); ++i) {
    if (record.line(i).text == expect.text) {
      // Lines skipped on the way to the match are used up too. With a, b and c recorded, expecting
      // b moves the cursor to 2, and expecting a afterwards fails. A failure leaves the cursor
      // alone.
      cursor = i + 1;
      return held(line);
    }
  }
  return not_held(line + " failed: no such " + stream_name(expect.stream) +
                  " line after the last matched one" + lines_not_kept(record, cursor) + "; " +
                  recent_lines(record, cursor));
}

LineOutcome ScenarioRunner::perform(const ExpectNoLine& expect) {
  const bool log = expect.stream == Stream::log;
  const LineRecord& record = log ? m_session->log_record() : m_session->stdout_record();
  // A copy this time: the check looks at everything since the last matched line but does not use
  // any of it up.
  const std::size_t cursor = log ? m_log_cursor : m_stdout_cursor;
  const std::string kind = log ? "no-log" : "no-stdout";
  const std::string line = "expect " + kind + (expect.text ? " " + quoted_word(*expect.text) : "");
  // Without a text, any line in this stretch is a failure. The kept lines are searched first,
  // since a match there settles the matter even when older lines are gone.
  for (std::size_t i = std::max(cursor, record.first_kept()); i < record.size(); ++i) {
    const RecordedLine& recorded = record.line(i);
    if (!expect.text || recorded.text == *expect.text) {
      return not_held(line + " failed: " + stream_name(expect.stream) + " line " +
                      in_quotes(recorded.text) + " in frame " + std::to_string(recorded.frame));
    }
  }
  // What is no longer kept cannot be vouched for: no silent pass.
  if (const std::string gone = lines_not_kept(record, cursor); !gone.empty())
    return not_held(line + " failed: cannot tell" + gone);
  return held(line);
}

LineOutcome ScenarioRunner::perform(const ExpectScreenshot& expect) {
  const std::string line = "expect screenshot " + quoted_word(expect.file.string());
  const std::shared_ptr<const Image> actual = m_session->runtime().screen_capture().capture();
  if (m_screenshots == Screenshots::update) {
    // The new reference replaces the old one without a comparison. Failing to write it makes the
    // line invalid, not failed, as it says nothing about the app.
    if (Result<> written = write_png_file(*actual, expect.file); !written)
      return Problem::invalid(line + ": " + written.problem().what);
    (void)held(line);  // counts as held; the note says what happened
    return LineOutcome(line + ": reference written");
  }
  const Result<Image> reference = read_png_file(expect.file);
  if (!reference) return Problem::invalid(line + ": the reference " + to_text(reference.problem()));
  const ScreenshotComparison comparison = compare_screenshot(*actual, *reference, expect.tolerance);
  if (comparison.matches) return held(line);
  std::filesystem::path actual_file = expect.file;
  // Both images go beside the reference: menu.png gives menu.actual.png and menu.diff.png.
  actual_file.replace_extension(".actual.png");
  std::filesystem::path difference_file = expect.file;
  difference_file.replace_extension(".diff.png");
  Result<> written = write_png_file(*actual, actual_file);
  // A difference image is written only for equal sizes and only after the actual image was
  // written. `written` keeps the first error for the message below.
  if (written && comparison.same_size)
    written = write_png_file(comparison.difference, difference_file);
  std::string why;
  if (!comparison.same_size) {
    why = "the frame is " + std::to_string(actual->width()) + "x" +
          std::to_string(actual->height()) + ", the reference " +
          std::to_string(reference->width()) + "x" + std::to_string(reference->height());
  } else {
    char share[32];
    // At least 1 as divisor avoids dividing by zero for an image without pixels. 12 differing
    // pixels of 4800 print as 0.250%.
    std::snprintf(share, sizeof share, "%.3f%%",
                  100.0 * static_cast<double>(comparison.differing) /
                      static_cast<double>(std::max<std::int64_t>(1, comparison.pixels)));
    why = std::to_string(comparison.differing) + " of " + std::to_string(comparison.pixels) +
          " pixels (" + share + ") differ by more than " +
          std::to_string(expect.tolerance.channel) + " (largest difference " +
          std::to_string(comparison.largest_difference) + ")";
  }
  const std::string files =
      written ? "; wrote " + actual_file.string() +
                    (comparison.same_size ? " and " + difference_file.string() : std::string())
              : "; cannot write the actual image: " + written.problem().what;
  return not_held(line + " failed: " + why + files);
}

LineOutcome ScenarioRunner::perform(const ExtensionLine& line) {
  mark_action(line.command->text());
  // The ad's user, on the ad lane too.
  if (m_timeline) line.command->mark(*m_timeline, m_session->runtime().time());
  LineOutcome outcome = line.command->run();
  // An extension's command does not go through not_held(), so its failure is counted here;
  // run_command() relies on every failed outcome being counted already.
  if (!outcome && outcome.problem().kind == Problem::Kind::failed) ++m_failed;
  return outcome;
}

// Counts a passed expectation and returns an outcome without a message, so a line that holds
// prints nothing of its own.
LineOutcome ScenarioRunner::held(std::string what) {
  ++m_passed;
  if (m_timeline)
    m_timeline->add(m_session->runtime().time(), m_session->runtime().frame(), RunMarks::Mark::held,
                    std::move(what), m_line);
  return {};
}

// Each call counts a failure, so it is to be called once for a failing line and its result
// returned. The timeline gets `why` first, because the text is moved into the problem afterwards.
LineOutcome ScenarioRunner::not_held(std::string why) {
  ++m_failed;
  if (m_timeline)
    m_timeline->add(m_session->runtime().time(), m_session->runtime().frame(),
                    RunMarks::Mark::failed, why, m_line);
  return Problem::failed(std::move(why));
}

// Leaves the counts alone: an action is neither passed nor failed. Without a timeline it does
// nothing.
void ScenarioRunner::mark_action(std::string what) {
  if (m_timeline)
    m_timeline->add(m_session->runtime().time(), m_session->runtime().frame(),
                    RunMarks::Mark::action, std::move(what), m_line);
}

}  // namespace bv
