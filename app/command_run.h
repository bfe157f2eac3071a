#pragma once
// How `play` and `run` begin and end, written once. Each starts its host (hosts/host_start.h),
// reads the script it names, and ends in one order: the failures the session's services saw are
// said, standard output is flushed, the timeline is written, a stop by a signal becomes 128 +
// that signal, the command's own files follow (run's recording), and the log is finished last
// (play's report, which carries the status all this made, comes after). A file that cannot be
// written is said and turns a run that held into an invalid one; so does a service's failure
// into a failed one.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/exit_status.h"
#include "core/result.h"

namespace bv {

struct HostOptions;
struct HostStart;
class Runtime;
class ScenarioRunner;
class Timeline;

// The script options.script names, read whole; nothing, and the message said, when it cannot be.
std::optional<std::string> read_named_script(const HostOptions& options);

// A script's last lines: where a signal stopped it (`who`: the script, or the command without
// one), and its summary when it had a script.
void say_where_it_stopped(ExitStatus status, const std::string& who, const Runtime& runtime,
                          const ScenarioRunner* scripted);

// One of a command's own files: `option` names it in its message ("--record"); `write` is given
// the status the run ends with so far.
struct CommandFile {
  std::string_view option;
  std::function<Result<>(ExitStatus status)> write;
};

ExitStatus end_the_run(ExitStatus status, HostStart& host, Timeline& timeline,
                       std::initializer_list<CommandFile> files = {});

}  // namespace bv
