#pragma once
// Ctrl-C for long runs: once caught, the first SIGINT only raises a flag that the runner reads at
// the next frame, so a run stops cleanly (its summary printed, its timeline written, exit 130).
// A second Ctrl-C ends the process at once, as usual. Safe to read from any thread.
namespace bv {

void catch_interrupts();
bool interrupted();

inline constexpr int interrupted_exit_status = 130;

}  // namespace bv
