/*
 * Carries one exit status through the end that commands share, where messages go out through
 * complain. A service failure or an unwritten file replaces the status only while it is still
 * held, so the first cause of a bad ending survives later ones.
 */
#include "app/command_run.h"

#include <cstdio>
#include <string>

#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "script/scenario_runner.h"
#include "script/script_file.h"
#include "testing/timeline_svg.h"

namespace bv {
namespace {

ExitStatus unwritten(ExitStatus status, std::string_view option, const Result<>& written) {
  if (written) return status;
  complain(std::string(option) + ": " + to_text(written.problem()));
  // A failed run whose timeline cannot be written stays failed; a held one becomes invalid.
  return status == ExitStatus::held ? ExitStatus::invalid : status;
}

}  // namespace

std::optional<std::string> read_named_script(const HostOptions& options) {
  std::optional<std::string> script = read_script_file(options.script);
  if (!script) complain(options.script + ": cannot read the script");
  return script;
}

void say_where_it_stopped(ExitStatus status, const std::string& who, const Runtime& runtime,
                          const ScenarioRunner* scripted) {
  if (status == ExitStatus::interrupted)
    complain(who + ": interrupted at frame " + std::to_string(runtime.frame()));
  if (scripted != nullptr) complain(scripted->summary());
}

ExitStatus end_the_run(ExitStatus status, HostStart& host, Timeline& timeline,
                       std::initializer_list<CommandFile> files) {
  AppSession& session = *host.session;
  for (const std::string& failure : session.run_failures()) {
    complain(failure);
    // Every failure is said, but only the first can change the status.
    if (status == ExitStatus::held) status = ExitStatus::failed;
  }
  std::fflush(stdout);
  if (host.timeline) {
    const Result<> written = timeline.write(std::move(*host.timeline), session.log_record(),
                                            session.stdout_record(), session.runtime().time());
    // The move leaves the optional engaged around a moved-from value, so it is emptied by hand.
    host.timeline.reset();
    status = unwritten(status, "--timeline", written);
  }
  // Stopped by a signal: 128 + that signal (130 for Ctrl-C, 143 for SIGTERM).
  if (status == ExitStatus::interrupted) status = interrupted_status();
  // Files are written in list order, each given the status as earlier ones left it: after an
  // unwritten first file, a held run reaches the second as invalid.
  for (const CommandFile& file : files) status = unwritten(status, file.option, file.write(status));
  return finish_host(host, status);
}

}  // namespace bv
