#pragma once
// One script played in a process of its own: this same executable's `play`, on a fresh runtime
// (class-wide values are per process), with the host's options, its standard streams to files,
// and its report (script_report.h) to a file. For suites and for shrinking.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
// the files (empty: nowhere). The child's process id; nothing (and `error` says why) when it
// could not be started. The child starts with no signal blocked or ignored; in a process group
// of its own when asked, so that a signal to the group (Ctrl-C on a terminal) reaches only the
// parent, which passes it on.
std::optional<pid_t> start_own_process(const std::vector<std::string>& args,
                                       const std::filesystem::path& standard_output,
                                       const std::filesystem::path& standard_error,
                                       std::string& error, bool own_process_group = false);

// `play` of one script, as start_own_process.
std::optional<pid_t> start_script_process(const HostOptions& host, const std::string& script,
                                          const ScriptProcessFiles& files, bool update_screenshots,
                                          std::string& error, bool own_process_group = false);

// The exit status a waitpid() status stands for, a signal's as 128 + its number.
int exit_status_of_wait(int wait_status);

}  // namespace bv
