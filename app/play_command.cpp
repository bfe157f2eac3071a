// `beatvolt play SCRIPT`: one script, or the console, headless on this process's runtime.
#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/command_run.h"
#include "app/commands.h"
#include "app/service_cover.h"
#include "app/terminal_console.h"
#include "core/output_file.h"
#include "hosts/app_keys.h"
#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/line_output.h"
#include "hosts/progress_line.h"
#include "hosts/script_plan.h"
#include "hosts/sim_extensions.h"
#include "script/scenario_runner.h"
#include "script/script_command.h"
#include "testing/monkey_extension.h"
#include "testing/timeline_sampler.h"

namespace bv {
namespace {

// Headless frames, with the progress line when there is one.
class PlayFrames final : public FrameDriver {
 public:
  PlayFrames(Runtime& runtime, ProgressLine* progress)
      : m_runtime(&runtime), m_stepping(runtime), m_progress(progress) {}
  void frame(float delta_seconds) override {
    m_stepping.frame(delta_seconds);
    if (m_progress) m_progress->frame(m_runtime->frame(), m_runtime->time());
    if (m_sampler) m_sampler->sample();
  }
  void set_sampler(TimelineSampler* sampler) { m_sampler = sampler; }
  HeadlessInput& input() override { return m_stepping.input(); }

 private:
  Runtime* m_runtime;
  SteppingDriver m_stepping;
  ProgressLine* m_progress;
  TimelineSampler* m_sampler = nullptr;
};

Result<> write_report(const std::filesystem::path& file, const ScriptReport& report) {
  return write_output_file(file, to_text(report));
}

// What a script's run adds to its report: what held and what failed.
ExitStatus play_on(HostStart& host, const HostOptions& options, const PlayOptions& play,
                   ScriptReport& report);

// The report is written last, with the status the run ends with (its files and log written or
// not); a run that ended before its runner did (bad settings, an unreadable script) reports too.
ExitStatus reported(ExitStatus status, const PlayOptions& play, ScriptReport report = {}) {
  if (!play.report_file) return status;
  report.status = exit_code(status);
  if (Result<> written = write_report(*play.report_file, report); !written) {
    complain("--report: " + to_text(written.problem()));
    if (status == ExitStatus::held) status = ExitStatus::invalid;
  }
  return status;
}

}  // namespace

ExitStatus run_play(const HostOptions& options, const PlayOptions& play) {
  // A play sounds nothing (only the window's `run` and the browser open a sound device), so the
  // clips' headers are all it reads of them.
  const std::unique_ptr<HostStart> host = start_host(options, {}, ClipReading::header);
  if (!host) return reported(ExitStatus::invalid, play);
  ScriptReport report;
  const ExitStatus status = play_on(*host, options, play, report);
  return reported(status, play, std::move(report));
}

ExitStatus run_play_on(HostStart& host, const HostOptions& options, const PlayOptions& play) {
  if (!open_option_file("--timeline", options.timeline_file, host.timeline))
    return reported(ExitStatus::invalid, play);
  ScriptReport report;
  const ExitStatus status = play_on(host, options, play, report);
  return reported(status, play, std::move(report));
}

namespace {

// Keys and fingers meet the services' screens as they would in the window.
void meet_service_screens(PlayFrames& frames, AppSession& session) {
  const SimAdNetwork* network = session.services().ads.get();
  const SimShareService* sheets = session.services().share.get();
  if (SimShareService* share = session.services().share.get()) {
    frames.input().set_key_handler([share](Key key) {
      return act_on_key(key, *share, [](const std::string& text) { complain(text); });
    });
  }
  frames.input().set_cover([network, sheets, screen = session.content().screen](Vec2 at) {
    return service_cover(network, sheets, screen, at);
  });
}

void catch_stops(ScenarioRunner& runner, bool console) {
  if (console) {
    // Ctrl-C stops the line that runs (or drops what was typed); the console goes on.
    catch_every_interrupt();
    runner.set_stop_check([] { return take_interrupt(); });
  } else {
    catch_interrupts();
    runner.set_stop_check([] { return interrupted(); });
  }
}

ExitStatus play_on(HostStart& host, const HostOptions& options, const PlayOptions& play,
                   ScriptReport& report) {
  AppSession& session = *host.session;
  attach_headless_services(session, host.config);
  const SimAdNetwork* network = session.services().ads.get();
  session.add_extension(
      std::make_unique<MonkeyExtension>(session, network, session.services().share.get()));

  const bool console = options.script == "-";
  std::optional<std::string> script;
  if (!console) {
    script = read_named_script(options);
    if (!script) return ExitStatus::invalid;
  }

  std::optional<ProgressLine> progress;
  if (!play.quiet && ::isatty(STDERR_FILENO) != 0) progress.emplace();
  PlayFrames frames(session.runtime(), progress ? &*progress : nullptr);
  meet_service_screens(frames, session);
  ScenarioRunner runner(session, frames, options.delta_seconds, complain);
  if (play.update_screenshots) runner.set_screenshots(ScenarioRunner::Screenshots::update);
  catch_stops(runner, console);
  Timeline timeline;
  std::optional<TimelineSampler> sampler;
  if (options.timeline_file) {
    runner.set_timeline(&timeline);
    sampler.emplace(timeline, session.runtime(), network);
    frames.set_sampler(&*sampler);
  }
  // The progress line's end moves on as each line of a script ends.
  std::optional<ScriptPlan> plan;
  std::size_t lines_done = 0;
  runner.set_after_line([&] {
    if (sampler) sampler->sample();
    if (plan) progress->set_end(plan->end_after(++lines_done, session.runtime().time()));
  });
  const auto start_scene = [&] {
    session.start(options.scene);
    if (sampler) sampler->sample();
  };

  ExitStatus status = ExitStatus::held;
  if (console) {
    start_scene();
    status = ::isatty(STDIN_FILENO) != 0 ? run_terminal_console(runner, session)
                                         : runner.run_console(std::cin, "stdin");
  } else {
    // Checked before the first scene loads: a bad line anywhere and nothing runs at all.
    const ScenarioRunner::CheckedScript checked = runner.check(std::move(*script), options.script);
    if (checked.valid) {
      start_scene();
      if (progress) {
        plan.emplace(options.delta_seconds);
        runner.each_command(checked, [&plan](const ScriptCommand& command) { plan->add(command); });
        progress->set_end(plan->end_after(0, session.runtime().time()));
      }
      status = runner.run(checked);
    } else {
      status = ExitStatus::invalid;
    }
    progress.reset();
    say_where_it_stopped(status, options.script, session.runtime(), &runner);
  }
  report = {0, runner.passed(), runner.failed(), runner.problems()};
  return end_the_run(status, host, timeline);
}

}  // namespace
}  // namespace bv
