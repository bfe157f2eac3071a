#pragma once
// The command line of `beatvolt` (CLI11): `play`, `run`, `check` and `monkey` with their shared
// options. A bad command line exits invalid (2) with a message naming the option.
#include "core/exit_status.h"

namespace bv {

ExitStatus run_cli(int argc, char** argv);

}  // namespace bv
