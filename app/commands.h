#pragma once
// The subcommands of `beatvolt`, each returning the process's exit status.
#include "app/host_options.h"

namespace bv {

// Validates content and settings and lists every problem: 0 clean, 1 problems, 2 unreadable.
int run_check(const HostOptions& options);
// Headless: plays options.script ("-": the console on standard input). 0 / 1 / 2 as in
// docs/scenarios.md.
int run_play(const HostOptions& options);
// The app in a window; with a script, plays it there in real time.
int run_window(const HostOptions& options);

}  // namespace bv
