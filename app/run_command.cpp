// `beatvolt run`: the app in a desktop window, in real time; with --script, the scenario played
// there (each frame's delta measured, as the user's frames would be), closing at its end.
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

#include "app/command_run.h"
#include "app/commands.h"
#include "core/output_file.h"
#include "hosts/app_session.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/line_output.h"
#include "hosts/sim_extensions.h"
#include "hosts/window/window_extension.h"
#include "script/scenario_runner.h"
#include "testing/session_recorder.h"
#include "testing/timeline_sampler.h"
#include "testing/timeline_svg.h"

namespace bv {
namespace {

// The user closed the window while a script still had lines to play.
struct WindowClosed {};

// The script's frames are the window's real-time frames: the script's delta is not used. Its
// pointer and keys are the window's own. A timeline's sampler reads each frame, as in `play`.
class WindowFrames final : public FrameDriver, public UserInput {
 public:
  WindowFrames(WindowExtension& window, TimelineSampler* sampler)
      : m_window(&window), m_sampler(sampler) {}
  void frame(float /*delta_seconds*/) override {
    if (!next()) throw WindowClosed{};
  }
  // False once the user closed the window.
  bool next() {
    if (!m_window->frame()) return false;
    if (m_sampler) m_sampler->sample();
    return true;
  }
  UserInput& input() override { return *this; }
  std::optional<std::string> holding() const override {
    const FrameTimeControl& time = m_window->host().time_control();
    if (!time.paused || time.steps > 0) return std::nullopt;
    return "the inspector has paused the window (inspector step or inspector resume)";
  }
  PointerGestures& gestures() override { return m_window->host().gestures(); }
  std::optional<std::string> covering(Vec2 point) const override {
    const std::optional<std::string_view> overlay = m_window->host().overlay_at(point);
    return overlay ? std::optional<std::string>(*overlay) : std::nullopt;
  }
  void press_key(Key key) override { m_window->host().press_key(key); }

 private:
  WindowExtension* m_window;
  TimelineSampler* m_sampler;
};

// The window, or nothing and why (no display, or one that would not open).
std::unique_ptr<WindowExtension> open_window(HostStart& host, const HostOptions& options) {
  AppSession& session = *host.session;
  try {
    // The sound library's own lines belong in a log file; on the terminal they are noise.
    LineSink library_log;
    if (options.log_file)
      library_log = [sinks = &host](std::string_view line) { sinks->log->write(line); };
    return std::make_unique<WindowExtension>(
        BorrowedServices{session.runtime(), session.content().screen, session.services(), complain},
        library_log);
  } catch (const DisplayUnavailable& error) {
    complain(std::string("beatvolt run: ") + error.what() +
             ". Without a display, run the app headless: beatvolt play SCRIPT (or - for a "
             "console), see docs/scenarios.md");
  } catch (const std::runtime_error& error) {
    complain(std::string("beatvolt run: cannot open the window: ") + error.what() +
             ". beatvolt play runs the app without one");
  }
  return nullptr;
}

// The pointer's taps and gestures, the overlays' and the inspector's user, the keys, and the
// script's lines that act on the app between frames.
void record_into(SessionRecorder& recorder, WindowExtension& screen, ScenarioRunner& runner) {
  screen.host().set_gesture_observer(recorder.gesture_observer());
  screen.add_user_observer({[&recorder](const std::string& line) { recorder.acted(line); },
                            [&recorder](Key key) { recorder.key(key); },
                            {}});
  runner.set_line_observer([&recorder](const std::string& line) { recorder.acted(line); });
}

// The script, checked before the first scene loads (a bad line anywhere and nothing runs at
// all); without one, the user's session until the window closes or a signal comes.
ExitStatus play_in_window(ScenarioRunner& runner, WindowFrames& frames,
                          std::optional<std::string> script, const std::string& script_name,
                          const std::function<void()>& start_scene) {
  if (!script) {
    start_scene();
    while (!interrupted() && frames.next()) {
    }
    return interrupted() ? ExitStatus::interrupted : ExitStatus::held;
  }
  const ScenarioRunner::CheckedScript checked = runner.check(std::move(*script), script_name);
  if (!checked.valid) return ExitStatus::invalid;
  start_scene();
  try {
    return runner.run(checked);
  } catch (const WindowClosed&) {
    complain("beatvolt run: the window was closed before the script ended");
    return ExitStatus::failed;
  }
}

// The session's services, then the window on them as the session's extension; null when it would
// not open. The session owns every service before the window is tried, whatever becomes of it.
WindowExtension* window_of(HostStart& host, const HostOptions& options) {
  AppSession& session = *host.session;
  const Settings& settings = host.config.settings;
  attach_simulated_services(session, settings.network, settings.share_outbox);
  std::unique_ptr<WindowExtension> window = open_window(host, options);
  if (!window) return nullptr;
  WindowExtension& screen = *window;
  screen.set_log(&session.log_record());
  if (options.inspect) screen.inspector().set_open(true);
  session.add_extension(std::move(window));
  // A recording replays frame for frame only on a fixed delta: --dt, or 1/60 by default.
  if (options.delta_given || options.record_file)
    screen.host().set_fixed_delta(options.delta_seconds);
  return &screen;
}

// The timeline's sampler, with the user's answers on the overlays ("ads close") on the ad lane.
void sample_into(std::optional<TimelineSampler>& sampler, Timeline& timeline, Runtime& runtime,
                 WindowExtension& screen, SimAdNetwork& network) {
  sampler.emplace(timeline, runtime, &network);
  screen.add_user_observer(
      {{}, {}, [&](const AdsLine& line) { mark_ad_user(timeline, runtime.time(), line); }});
}

}  // namespace

ExitStatus run_window(const HostOptions& options) {
  const std::unique_ptr<HostStart> host = start_host(options);
  if (!host) return ExitStatus::invalid;
  AppSession& session = *host->session;
  if (options.script == "-") {
    complain("--script -: the console runs headless only; use beatvolt play -");
    return ExitStatus::invalid;
  }
  std::optional<std::string> script;
  if (!options.script.empty()) {
    script = read_named_script(options);
    if (!script) return ExitStatus::invalid;
  }
  std::optional<OutputFile> record;
  // Known before the window opens: a recording that cannot be written is not worth a session.
  if (!open_option_file("--record", options.record_file, record)) return ExitStatus::invalid;
  WindowExtension* const screen = window_of(*host, options);
  if (screen == nullptr) return ExitStatus::invalid;

  Runtime& runtime = session.runtime();
  SimAdNetwork& network = *session.services().ads;
  Timeline timeline;
  std::optional<TimelineSampler> sampler;
  if (options.timeline_file) sample_into(sampler, timeline, runtime, *screen, network);
  WindowFrames frames(*screen, sampler ? &*sampler : nullptr);
  ScenarioRunner runner(session, frames, options.delta_seconds, complain);
  catch_interrupts();
  runner.set_stop_check([] { return interrupted(); });
  if (sampler) {
    runner.set_timeline(&timeline);
    runner.set_after_line([&sampler] { sampler->sample(); });
  }
  std::optional<SessionRecorder> recorder;
  if (options.record_file) {
    recorder.emplace(runtime, options.delta_seconds, session.content().screen, &network);
    record_into(*recorder, *screen, runner);
  }
  const bool scripted = script.has_value();
  const ExitStatus status = play_in_window(runner, frames, std::move(script), options.script, [&] {
    session.start(options.scene);
    if (sampler) sampler->sample();
  });
  say_where_it_stopped(status, scripted ? options.script : "beatvolt run", runtime,
                       scripted ? &runner : nullptr);
  if (!recorder) return end_the_run(status, *host, timeline);
  const auto recording = [&](ExitStatus) {
    record->write(recorder->script());
    return record->finish();
  };
  return end_the_run(status, *host, timeline, {{"--record", recording}});
}

}  // namespace bv
