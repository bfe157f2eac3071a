#include "app/window_program.h"

#include <fstream>

#include "hosts/session_verbs.h"
#include "script/line_draws.h"

namespace bv {

bool headless_run_draws(const HostOptions& host) {
  if (host.script == "-") return true;
  const Result<HostConfig> config = resolve_host_config(host);
  if (config && !config->settings.share_outbox.empty()) return true;
  // The verbs a session knows before any service is attached: those that draw are there, taken
  // here or not.
  const VerbTable verbs = session_verbs({});
  // A line at a time: a long script is looked through without being held.
  std::ifstream script(host.script, std::ios::binary);
  std::string line;
  for (bool first = true; std::getline(script, line); first = false) {
    if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // as script files are read
    if (line_draws(line, verbs)) return true;
  }
  return false;
}

}  // namespace bv
