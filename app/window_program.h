#pragma once
// The window's program. `beatvolt` links none of the window's libraries (SDL, SDL_ttf,
// SDL_mixer, FreeType, ImGui), so `check`, `play` and `monkey` start without the dynamic loader
// placing them. A run that needs them is handed, command line and all, to `beatvolt-window`: the
// same commands built with those libraries, beside `beatvolt` in a build tree and under
// libexec/beatvolt when installed. That is `run`, and a headless run that looks at the pixels:
// screenshot lines, a share outbox (its PNGs), or the console (it may take a screenshot line).
// A separate program rather than loading on demand: our libraries are static, so a loaded module
// would carry copies of the engine's state beside the program's.
#include <optional>
#include <string>

#include "core/exit_status.h"
#include "hosts/host_options.h"

namespace bv {

// Whether a headless run of `host` draws: its script has lines that look at the frame as drawn
// (script/line_draws.h: `screenshot`, `expect screenshot`), it is the console, or its settings
// name a share outbox. Unreadable input says no: the run itself reports it.
bool headless_run_draws(const HostOptions& host);

// Replaces this process with the window's program on `argv` (argv[1] the subcommand), with
// --content CONTENT added when the command line named none (the window's program lives elsewhere
// and would look for the shipped content from there). Returns only when it cannot: invalid, said
// why. Nothing when this program has the window's libraries itself, or the build has none (then
// `run` says so and screenshot lines are not available).
std::optional<ExitStatus> hand_to_window_program(int argc, char** argv, bool content_given,
                                                 const std::string& content);

}  // namespace bv
