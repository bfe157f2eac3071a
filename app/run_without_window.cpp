#include "app/commands.h"
#include "hosts/host_start.h"
#include "script/scenario_runner.h"

namespace bv {

// A build without the window's libraries (BEATVOLT_WINDOW=OFF) has the headless commands only.
ExitStatus run_window(const HostOptions& /*options*/) {
  complain(
      "beatvolt run: this beatvolt was built without the window (BEATVOLT_WINDOW=OFF); play, "
      "check and monkey run headless");
  return ExitStatus::invalid;
}

}  // namespace bv
