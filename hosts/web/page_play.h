#pragma once
// A script played in the page as `beatvolt play SCRIPT` plays it: headless, at full speed, on
// the same session and services, checked whole before the first scene loads. What the runner
// says goes to the console as it comes; the result is what <pre id="result"> shows.
#include <string>

#include "core/exit_status.h"
#include "hosts/host_options.h"

namespace bv {

struct PagePlay {
  ExitStatus status = ExitStatus::invalid;  // play's
  std::string result;  // every failing line (FILE:LINE: message), then "N passed, N failed"
};

// `options.script` names the script file; its lines are reported under `script_name`.
PagePlay play_in_page(const HostOptions& options, const std::string& script_name);

}  // namespace bv
