#pragma once
// Stopping a long run from outside: Ctrl-C (SIGINT), and what CI runners, `timeout`, a closed
// terminal or a closed pipe send (SIGTERM, SIGHUP, SIGPIPE). Once caught, the first of them only
// raises a flag that the runner reads at the next frame, so a run stops cleanly (its summary
// printed, its files written whole) and exits 128 + the signal (130 for Ctrl-C). A second one of
// the same kind ends the process at once, as usual, unless it comes within half a second of the
// first (`timeout` sends one to the run and one to its group); a pipe that closed is only noted,
// since every later write to it would signal again. Safe to read from any thread.
#include "core/exit_status.h"

namespace bv {

void catch_interrupts();
bool interrupted();
// The signal that stopped the run; 0 before any.
int interrupting_signal();
// What a stopped run exits with: stopped by that signal (`interrupted` when none was caught).
ExitStatus interrupted_status();
// Whether a run's exit status says it was stopped by one of the signals above.
bool is_interrupted_status(ExitStatus status);
// The console's: every Ctrl-C (SIGINT only) just raises the flag (it stops the line that runs, or
// drops what was typed), and take_interrupt() reads and lowers it.
void catch_every_interrupt();
bool take_interrupt();
// After catch_every_interrupt(): a descriptor that turns readable when a caught signal arrives,
// on whichever thread it lands (a wait on the terminal alone would sleep through one that another
// thread took). Clear it before looking at the flag, so a signal after the look wakes the wait.
int interrupt_wakeup();
void clear_interrupt_wakeup();

}  // namespace bv
