#pragma once
// ExitStatus: how a command ends, which is the process's exit code (docs/scenarios.md): every
// check held, one failed, the input was invalid (nothing, or not all of it, ran), or a signal
// stopped the run: 128 + the signal, as shells report it (130 for Ctrl-C). Every exit code of
// the app is one of these; a child's code is read back into one.
namespace bv {

enum class ExitStatus : int { held = 0, failed = 1, invalid = 2, interrupted = 130 };

// Stopped by the signal numbered `signal` (SIGINT gives `interrupted`).
constexpr ExitStatus stopped_by(int signal) {
  return static_cast<ExitStatus>(128 + signal);
}
constexpr int exit_code(ExitStatus status) {
  return static_cast<int>(status);
}
// A child's exit code, as the status it stands for.
constexpr ExitStatus exit_status_of_code(int code) {
  return static_cast<ExitStatus>(code);
}

}  // namespace bv
