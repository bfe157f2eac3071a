#pragma once
// The subcommands of `beatvolt`, each returning the process's exit status.
#include "app/shrink_options.h"
#include "core/exit_status.h"
#include "hosts/host_options.h"
#include "testing/monkey_options.h"
#include "testing/suite_options.h"

namespace bv {

struct HostStart;

// Validates content and settings and lists every problem: 0 clean, 1 problems, 2 unreadable.
ExitStatus run_check(const HostOptions& options);
// Headless: plays options.script ("-": the console on standard input). 0 / 1 / 2 as in
// docs/scenarios.md.
ExitStatus run_play(const HostOptions& options, const PlayOptions& play = {});
// `play` of options.script on a host already started for the same content and settings, its
// session made and checked but never started (a suite's copies of itself); options.timeline_file
// is opened here.
ExitStatus run_play_on(HostStart& host, const HostOptions& options, const PlayOptions& play);
// Several scripts, or a folder: each in a process of its own (a copy of this one, or this
// executable again for a script that draws), one closing line; 0 when every script held, 2 when
// one was invalid, else 1 when one failed; 130 when interrupted.
ExitStatus run_suite(const HostOptions& options, const PlayOptions& play);
// A random user on the content for simulated hours, every frame checked (docs/scenarios.md,
// "The monkey"): 0 every invariant held, 1 one broke, 2 a bad command line, settings or content.
// The command line has checked monkey.hours (above 0, at most 10000), here as for a campaign.
ExitStatus run_monkey(const HostOptions& options, const MonkeyOptions& monkey);
// A failing script reduced to a small one that fails the same way, written to FILE.min.script
// (or -o): 0 written, 2 a bad command line, content or settings, or a script that does not fail.
ExitStatus run_shrink(const HostOptions& options, const ShrinkOptions& shrink,
                      ShrunkScript* shrunk = nullptr);
// `monkey --seeds A..B`: one monkey per seed, each in a process of its own, -j at a time; a
// broken seed's scripts saved and shrunk. 0 every seed held, 1 one broke, 2 bad input, 130
// interrupted.
ExitStatus run_monkey_campaign(const HostOptions& options, const MonkeyOptions& monkey);
// The app in a window; with a script, plays it there in real time.
ExitStatus run_window(const HostOptions& options);

}  // namespace bv
