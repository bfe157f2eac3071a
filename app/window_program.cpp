#include "app/window_program.h"

#include <fstream>
#include <string_view>

#include "script/script_words.h"

namespace bv {

bool headless_run_draws(const HostOptions& host) {
  if (host.script == "-") return true;
  const Result<HostConfig> config = resolve_host_config(host);
  if (config && !config->settings.share_outbox.empty()) return true;
  // A line at a time: a long script is looked through without being held.
  std::ifstream script(host.script, std::ios::binary);
  std::string line;
  for (bool first = true; std::getline(script, line); first = false) {
    if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // as script files are read
    if (line.find("screenshot") == std::string::npos) continue;
    const Result<std::vector<std::string>> words = split_words(line);
    if (!words || words->empty()) continue;
    if ((*words)[0] == "screenshot" ||
        ((*words)[0] == "expect" && words->size() > 1 && (*words)[1] == "screenshot"))
      return true;
  }
  return false;
}

}  // namespace bv
