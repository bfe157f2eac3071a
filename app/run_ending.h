#pragma once
// How `play` and `run` end, written once, in one order: the failures the session's services saw
// are said, standard output is flushed, the timeline is written, a stop by a signal becomes 128 +
// that signal, the command's own files follow (a recording, a report, which carries the status
// the rest made), and the log is finished last. A file that cannot be written is said and turns
// a run that held into an invalid one; so does a service's failure into a failed one.
#include <functional>
#include <initializer_list>
#include <string_view>

#include "core/exit_status.h"
#include "core/result.h"

namespace bv {

struct HostStart;
class Timeline;

// One of a command's own files: `option` names it in its message ("--record"); `write` is given
// the status the run ends with so far.
struct CommandFile {
  std::string_view option;
  std::function<Result<>(ExitStatus status)> write;
};

ExitStatus end_the_run(ExitStatus status, HostStart& host, Timeline& timeline,
                       std::initializer_list<CommandFile> files = {});

}  // namespace bv
