// `beatvolt` beside the window's program, which it hands the console to (terminal_console.h):
// should it ever run one itself, the terminal's own line editing is what it has.
#include <iostream>

#include "app/terminal_console.h"
#include "hosts/host_start.h"
#include "script/scenario_runner.h"

namespace bv {

ExitStatus run_terminal_console(ScenarioRunner& runner, ScenarioSession& /*session*/) {
  complain("beatvolt console: one scenario line at a time; help lists them; Ctrl-D ends");
  return runner.run_console(std::cin, "stdin");
}

}  // namespace bv
