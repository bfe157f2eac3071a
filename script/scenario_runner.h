#pragma once
// ScenarioRunner: plays a scenario script (docs/scenarios.md) against a ScenarioSession.
//
// A script file is read and checked whole before anything runs; then its lines run in order
// until the end, the first failed line (exit 1) or the first line that turns out invalid when it
// runs (exit 2). The console (`play -`) runs each line as it comes, reports what goes wrong and
// goes on. Every message starts with "SCRIPT:LINE: "; the closing "N passed, M failed" counts the
// expects that held and the lines that failed. Frames come from a FrameDriver, so the same runner
// serves the headless host and a window. Main loop only.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exit_status.h"
#include "input/headless_input.h"
#include "script/run_marks.h"
#include "script/scenario_session.h"
#include "script/script_command.h"
#include "script/script_report.h"

namespace bv {

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // One frame of the app with the script's delta (a real-time host may measure its own).
  virtual void frame(float delta_seconds) = 0;
  // Where the script's pointer and keys go; taken in the next frame's input phase.
  virtual UserInput& input() = 0;
  // Why frames do not move frame time now, when the driver holds them (a paused window).
  virtual std::optional<std::string> holding() const { return std::nullopt; }
};

// Headless: the runtime steps at once, as fast as the CPU allows; it takes the input phase.
class SteppingDriver final : public FrameDriver {
 public:
  explicit SteppingDriver(Runtime& runtime) : m_runtime(&runtime), m_input(runtime) {}
  void frame(float delta_seconds) override { m_runtime->step(delta_seconds); }
  HeadlessInput& input() override { return m_input; }

 private:
  Runtime* m_runtime;
  HeadlessInput m_input;
};

class ScenarioRunner {
 public:
  using MessageSink = std::function<void(std::string_view)>;

  ScenarioRunner(ScenarioSession& session, FrameDriver& frames, float delta_seconds,
                 MessageSink messages);

  // Marks of the run go there as well (actions, expects); optional.
  void set_timeline(RunMarks* timeline) { m_timeline = timeline; }
  // Called after every line has run (a timeline's sampler: lines change state between frames).
  void set_after_line(std::function<void()> after) { m_after_line = std::move(after); }
  // Hears each line that changed the app's state between frames, outside the user's input path
  // (press, call, set, activate, deactivate, scroll, load, the services' lines), as a script
  // writes it, once it ran: a recorder of the session keeps it.
  void set_line_observer(std::function<void(const std::string& line)> observer) {
    m_line_observer = std::move(observer);
  }
  // Asked after every frame: true stops the run there (Ctrl-C); run() then says interrupted.
  void set_stop_check(std::function<bool()> stop) { m_stop = std::move(stop); }
  // `expect screenshot` compares with its reference, or (update) writes the reference anew.
  enum class Screenshots { compare, update };
  void set_screenshots(Screenshots mode) { m_screenshots = mode; }
  // The console's prompt on standard error before each line it reads (a terminal's); none: "".
  void set_prompt(std::string prompt) { m_prompt = std::move(prompt); }

  // A script file: check() reports every bad line and tells whether it may run; run() plays it.
  // Only the first lines are kept parsed (a short script runs without parsing, so its frames
  // allocate nothing); the rest is kept as text and parsed again as the run reaches it, so a long
  // script costs about its own size, not that of its parsed commands.
  struct CheckedScript {
    static constexpr std::size_t parsed_lines = 4096;
    std::vector<std::pair<int, ScriptCommand>> commands;  // by line number; blank lines left out
    bool valid = true;
    std::string text;
    std::size_t rest = std::string::npos;  // where the lines not parsed yet start in `text`
    int rest_line = 0;                     // the line number before them
  };
  CheckedScript check(std::string text, std::string_view script_name);
  ExitStatus run(const CheckedScript& script);
  // Each command of a checked script in the order run() meets them, the lines past those kept
  // parsed read again one at a time (a look ahead: the progress line's plan).
  void each_command(const CheckedScript& script,
                    const std::function<void(const ScriptCommand&)>& visit);
  // Both, and the summary line.
  ExitStatus run_script(std::string_view text, std::string_view script_name);

  // The console: lines one at a time until the source has none, each run as it comes. A stop
  // (Ctrl-C) ends the line that runs, says so, and reads the next.
  ExitStatus run_console(std::istream& in, std::string_view script_name);
  ExitStatus run_console(const std::function<std::optional<std::string>()>& next_line,
                         std::string_view script_name);

  // One line, checked and run; for the console and for tests.
  LineOutcome run_line(std::string_view line);

  int passed() const { return m_passed; }
  // Each line that failed or was invalid, with its message, in the order they came: the first
  // script_problems_kept (core/limits.h), then one entry, at the first line past them, that
  // counts the rest.
  const std::vector<ScriptProblem>& problems() const { return m_problems; }
  int failed() const { return m_failed; }
  // "N passed, M failed".
  std::string summary() const;

 private:
  // A line of a script file: parsed, its taps on the screen, its screenshot reference resolved
  // against the script's folder; `check_references` adds what is checked before the run (the
  // reference stays inside that folder and, unless being written, exists).
  Result<ScriptCommand> read_script_line(std::string_view line, const VerbTable& verbs,
                                         bool check_references);
  // Runs a script file's line and reports it; the run's status when it ends the run there.
  std::optional<ExitStatus> run_script_line(int line, const ScriptCommand& command);
  LineOutcome run_command(const ScriptCommand& command);
  LineOutcome run_one(const ScriptCommand& command);
  // What an extension watching the run found (ScenarioExtension::watch); it stops the frames.
  void watch();
  bool halted() const { return m_stopped || !m_watched; }
  // What each command does; run_command() picks one by the command's type.
  LineOutcome perform(const Nothing& nothing);
  LineOutcome perform(const SetDelta& delta);
  LineOutcome perform(const RunFrames& frames);
  LineOutcome perform(const RunSeconds& seconds);
  LineOutcome perform(const Help& help);
  LineOutcome run_frames(std::int64_t count);
  LineOutcome run_seconds(double seconds);
  LineOutcome perform(const RunUntil& until);
  bool advance();  // one frame; false when frame time did not move, or the run was stopped
  LineOutcome stalled();
  LineOutcome perform(const Press& press);
  LineOutcome perform(const CallCommand& call);
  LineOutcome perform(const SetField& set);
  LineOutcome perform(const SetActive& set);
  LineOutcome perform(const Scroll& scroll);
  LineOutcome perform(const Tap& tap);
  LineOutcome perform(const Drag& drag);
  // The drag's frames from `start` (a drag-on's: where the held pointer is); in the last one
  // `after` gives the rest of its input, after the release or the last move.
  void run_drag(const Drag& drag, Vec2 start, const std::function<void()>& after);
  // The pointer a tap takes: a finger of its own while a held drag keeps the mouse's down.
  PointerId tapping_pointer() const;
  LineOutcome perform(const Hold& hold);
  LineOutcome perform(const Wheel& wheel);
  LineOutcome perform(const KeyPress& key);
  LineOutcome perform(const FrameInput& input);
  // The middle of the object's rectangle on screen, or why the pointer cannot reach it.
  std::optional<Vec2> centre_of(const std::string& verb, const std::string& path, LineOutcome& why);
  // Where a finger touches it (input/hit_testing.h), or why a finger cannot: off the screen,
  // outside its scroll view's visible area, covered by an object or a service's screen.
  std::optional<Vec2> finger_on(const std::string& verb, const std::string& path, LineOutcome& why);
  LineOutcome perform(const LoadScene& load);
  LineOutcome perform(const Print& print);
  LineOutcome perform(const ExpectValue& expect);
  LineOutcome perform(const ExpectLine& expect);
  LineOutcome perform(const ExpectNoLine& expect);
  LineOutcome perform(const ExpectScreenshot& expect);
  LineOutcome perform(const ExtensionLine& line);

  SceneObject* object_at(const std::string& path) const;
  // "VERB: no object at PATH", with a "did you mean" when a step looks mistyped.
  std::string no_object(const std::string& verb, const std::string& path) const;
  LineOutcome perform(const Tree& tree);
  LineOutcome perform(const Fields& fields);
  void prompt() const;
  LineOutcome held(std::string what);
  LineOutcome not_held(std::string why);
  void mark_action(std::string what);
  void say(std::string_view text) const;
  LineOutcome checked(const Result<ScriptCommand>& parse);
  // The parse, or invalid when it taps a point off the content's screen.
  Result<ScriptCommand> on_screen(Result<ScriptCommand> parse) const;
  void report(const LineOutcome& outcome);
  // One frame with the script's delta; false once the run is asked to stop.
  bool step();

  ScenarioSession* m_session;
  FrameDriver* m_frames;
  float m_delta_seconds;
  MessageSink m_messages;
  RunMarks* m_timeline = nullptr;
  std::string m_script = "-";
  int m_line = 0;
  int m_passed = 0;
  int m_failed = 0;
  std::vector<ScriptProblem> m_problems;
  std::size_t m_problems_not_kept = 0;
  std::function<bool()> m_stop;
  bool m_stopped = false;
  Result<> m_watched;  // a failure: what an extension's watch found, not yet reported
  // Asked after every frame, so listed once: the extensions the session has when the runner is
  // made (a steady frame allocates nothing).
  std::vector<ScenarioExtension*> m_watched_extensions;
  std::string m_prompt;
  std::function<void()> m_after_line;
  std::function<void(const std::string&)> m_line_observer;
  Screenshots m_screenshots = Screenshots::compare;
  PointerHold m_pointer_hold;       // a held drag's pointer, down between lines
  Vec2 m_pointer_at;                // where it is
  std::size_t m_log_cursor = 0;     // just after the last matched log line
  std::size_t m_stdout_cursor = 0;  // the same for standard output
};

}  // namespace bv
