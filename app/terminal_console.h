#pragma once
// The console (`play -`) when a person types at a terminal. The programs that run it edit its
// lines as a shell does (console_editor.h, libedit): the window's program, and `beatvolt` of a
// build without the window. `beatvolt` beside a window's program hands the console over, so it
// carries no line editor (terminal_console_plain.cpp): the dynamic loader need not place one at
// each start of `check`, `play` or `monkey`.
#include "core/exit_status.h"

namespace bv {

class ScenarioRunner;
class ScenarioSession;

// The console's lines from the terminal on standard input, run on `runner`, until the person
// ends it or a signal other than Ctrl-C comes (catch_every_interrupt() first).
ExitStatus run_terminal_console(ScenarioRunner& runner, ScenarioSession& session);

}  // namespace bv
