#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/app_keys.h"
#include "app/app_session.h"
#include "app/commands.h"
#include "app/headless_services.h"
#include "app/host_start.h"
#include "app/line_output.h"
#include "app/scenario_runner.h"
#include "app/script_file.h"
#include "app/sim_extensions.h"

namespace bv {

int run_play(const HostOptions& options) {
  const std::unique_ptr<HostStart> host = start_host(options);
  if (!host) return 2;
  AppSession& session = *host->session;
  attach_headless_services(session, host->config);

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
  for (ScenarioExtension* extension : session.extensions()) {
    if (auto* share = dynamic_cast<ShareExtension*>(extension)) {
      frames.input().set_key_handler([share](SDL_Keycode key) {
        act_on_key(key, share->service(), [](const std::string& text) { complain(text); });
      });
    }
  }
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
  for (const std::string& failure : session.run_failures()) {
    complain(failure);
    if (status == ExitStatus::held) status = ExitStatus::failed;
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
