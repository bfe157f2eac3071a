#pragma once
// Child processes for suites, campaigns and shrinking: one script played in a process of its own
// (this same executable's `play`, or a copy of this process), with the host's options, its
// standard streams to files and its report (script_report.h) to a file; and one loop that runs
// a batch of them, -j at a time, through as many workers, and passes a stopping signal on.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_status.h"
#include "core/result.h"
#include "hosts/host_options.h"

namespace bv {

struct ScriptProcessFiles {
  std::filesystem::path report;
  std::filesystem::path standard_output;  // empty: nowhere
  std::filesystem::path standard_error;   // empty: nowhere
  std::filesystem::path timeline;         // empty: none drawn
};

std::vector<std::string> play_arguments(const HostOptions& host, const std::string& script,
                                        const ScriptProcessFiles& files, bool update_screenshots);

// This executable with `args` (args[0] names it), standard input from nowhere, its output to
// the files (empty: nowhere). The child's process id, or why it could not be started. The child
// starts with no signal blocked or ignored; in a process group of its own when asked, so that a
// signal to the group (Ctrl-C on a terminal) reaches only the parent, which passes it on.
Result<pid_t> start_own_process(const std::vector<std::string>& args,
                                const std::filesystem::path& standard_output,
                                const std::filesystem::path& standard_error,
                                bool own_process_group = false);

// `play` of one script, as start_own_process.
Result<pid_t> start_script_process(const HostOptions& host, const std::string& script,
                                   const ScriptProcessFiles& files, bool update_screenshots,
                                   bool own_process_group = false);

// A copy of this process that runs `body` and exits with what it returns: for a run that starts
// from this process's state as it is (a session made and checked but never started, so each copy
// is a fresh runtime) without starting the executable and loading the content again. Standard
// input from nowhere, output to the files, the stopping signals back at their defaults and none
// blocked; in a process group of its own when asked. Only from a process with one thread.
Result<pid_t> start_copy_process(const std::function<ExitStatus()>& body,
                                 const std::filesystem::path& standard_output,
                                 const std::filesystem::path& standard_error,
                                 bool own_process_group = false);

// The exit status a waitpid() status stands for, a signal's as 128 + its number.
int exit_status_of_wait(int wait_status);

// What run_child_processes calls: start(i) starts child i, in order, in a worker (below), so what
// it changes stays there (nothing when it could not: it says why, no more start and those running
// are stopped); here, ended(i, exit status, seconds) when it has ended and progress() before each
// wait, when there is a progress line.
struct ChildProcessCalls {
  std::function<std::optional<pid_t>(std::size_t index)> start;
  std::function<void(std::size_t index, int exit_status, double seconds)> ended;
  std::function<void()> progress;
};

// Runs `count` children, at most `jobs` at a time, until each has ended. Each is started, and
// waited for, by one of `jobs` workers: copies of this process made before the first child, so a
// child made by start_copy_process still starts from this process as it is now, and the copying
// and reaping run `jobs` wide rather than one child at a time here. The stopping signals
// (hosts/interrupt.h, caught by the caller) and each child's end are taken only while waiting, so
// none slips in between a look at the flag and the wait. Each child should run in a process group
// of its own (the workers do): a signal then reaches this process alone and is passed on to them,
// once (SIGTERM for a closed pipe), and they stop at their next frame and report. No worker is
// left when it returns. False when a child could not be started. Only from a process with one
// thread.
bool run_child_processes(std::size_t count, int jobs, const ChildProcessCalls& calls);

// A folder of its own under the system's temporary folder (named PREFIX-XXXXXX), removed with what
// it holds; an empty path when it could not be made.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view prefix);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// A file's whole text; empty when it cannot be read (a child that left no report).
std::string file_text(const std::filesystem::path& file);

}  // namespace bv
