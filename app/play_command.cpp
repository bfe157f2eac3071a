#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/app_session.h"
#include "app/commands.h"
#include "app/headless_services.h"
#include "app/line_output.h"
#include "app/scenario_runner.h"
#include "app/script_file.h"

namespace bv {
namespace {

void complain(std::string_view text) {
  LineOutput::borrow(stderr).write(text);
}

}  // namespace

int run_play(const HostOptions& options) {
  const HostConfigLoad config = resolve_host_config(options);
  for (const SettingsProblem& problem : config.problems) complain(to_text(problem));
  if (!config.problems.empty()) return 2;

  std::optional<LineOutput> log = LineOutput::borrow(stderr);
  if (options.log_file) {
    log = LineOutput::create(*options.log_file);
    if (!log) {
      complain("--log: cannot write \"" + options.log_file->string() + "\"");
      return 2;
    }
  }
  const LineOutput standard_output = LineOutput::borrow(stdout);
  AppSession session(
      config.config, options.fixed_delta_seconds,
      [&log](std::string_view line) { log->write(line); },
      [&standard_output](std::string_view line) { standard_output.write(line); });
  const ContentLoad& content = session.load_content(options.content);
  for (const ContentProblem& problem : content.problems) complain(to_text(problem));
  if (!content.ok()) return 2;
  attach_headless_services(session, config.config);
  const int scenes = static_cast<int>(content.content.scenes.size());
  if (options.scene < 0 || options.scene >= scenes) {
    complain("--scene: build index " + std::to_string(options.scene) +
             " names no scene (the build list has " + std::to_string(scenes) + ")");
    return 2;
  }

  const bool console = options.script == "-";
  std::optional<std::string> script;
  if (!console) {
    script = read_script_file(options.script);
    if (!script) {
      complain(options.script + ": cannot read the script");
      return 2;
    }
  }

  SteppingDriver frames(session.runtime());
  ScenarioRunner runner(session, frames, options.delta_seconds, complain);
  Timeline timeline;
  if (options.timeline_file) runner.set_timeline(&timeline);

  ExitStatus status = ExitStatus::held;
  if (console) {
    if (::isatty(STDIN_FILENO) != 0)
      complain("beatvolt console: one scenario line at a time; end with Ctrl-D");
    session.start(options.scene);
    status = runner.run_console(std::cin, "stdin");
  } else {
    // Checked before the first scene loads: a bad line anywhere and nothing runs at all.
    const ScenarioRunner::CheckedScript checked = runner.check(*script, options.script);
    if (checked.valid) {
      session.start(options.scene);
      status = runner.run(checked);
    } else {
      status = ExitStatus::invalid;
    }
    complain(runner.summary());
  }
  std::fflush(stdout);
  if (options.timeline_file && !timeline.write(*options.timeline_file, session.log_record(),
                                               session.stdout_record(), session.runtime().time())) {
    complain("--timeline: cannot write \"" + options.timeline_file->string() + "\"");
    if (status == ExitStatus::held) status = ExitStatus::invalid;
  }
  return static_cast<int>(status);
}

}  // namespace bv
