/*
 * Plays one script from start to end without a canvas and gathers what the page shows. The host
 * starts first, then the services are attached, the script is read and checked, and a valid one is
 * run. Script problems, session failures and the summary are joined in that order.
 */
#include "hosts/web/page_play.h"

#include <memory>
#include <optional>
#include <utility>

#include "hosts/app_keys.h"
#include "hosts/headless_services.h"
#include "hosts/host_start.h"
#include "hosts/sim_extensions.h"
#include "script/scenario_runner.h"
#include "script/script_file.h"

namespace bv {

PagePlay play_in_page(const HostOptions& options, const std::string& script_name) {
  PagePlay play;
  const std::unique_ptr<HostStart> host = start_host(options);
  if (!host) {
    play.result = "the app did not start (the lines above say why)\n";
    return play;
  }
  AppSession& session = *host->session;
  attach_headless_services(session, host->config);
  std::optional<std::string> script = read_script_file(options.script);
  if (!script) {
    play.result = script_name + ": cannot read the script\n";
    complain(play.result);
    return play;
  }

  // The driver and the runner refer to the session, so they are declared after the host and
  // destroyed before it.
  SteppingDriver frames(session.runtime());
  if (SimShareService* share = session.services().share.get()) {
    frames.input().set_key_handler([share](Key key) {
      return act_on_key(key, *share, [](const std::string& text) { complain(text); });
    });
  }
  ScenarioRunner runner(session, frames, options.delta_seconds, complain);
  // Checked before the first scene loads: a bad line anywhere and nothing runs at all.
  const ScenarioRunner::CheckedScript checked = runner.check(*std::move(script), script_name);
  ExitStatus& status = play.status;
  // A script that fails the check leaves the status at invalid; its problems and the summary are
  // still reported below.
  if (checked.valid) {
    session.start(options.scene);
    status = runner.run(checked);
  }
  for (const ScriptProblem& problem : runner.problems())
    play.result += script_name + ":" + std::to_string(problem.line) + ": " + problem.message + "\n";
  for (const std::string& failure : session.run_failures()) {
    complain(failure);
    play.result += failure + "\n";
    // A session failure turns a held run into a failed one, but leaves invalid as it is.
    if (status == ExitStatus::held) status = ExitStatus::failed;
  }
  play.result += runner.summary() + "\n";
  complain(runner.summary());
  return play;
}

}  // namespace bv
