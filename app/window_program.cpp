#include "app/window_program.h"

#include <string_view>

#include "script/script_file.h"
#include "script/script_words.h"

namespace bv {

bool headless_run_draws(const HostOptions& host) {
  if (host.script == "-") return true;
  const Result<HostConfig> config = resolve_host_config(host);
  if (config && !config->settings.share_outbox.empty()) return true;
  const std::optional<std::string> script = read_script_file(host.script);
  if (!script || script->find("screenshot") == std::string::npos) return false;
  std::string_view rest = *script;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.find("screenshot") == std::string_view::npos) continue;
    const Result<std::vector<std::string>> words = split_words(line);
    if (!words || words->empty()) continue;
    if ((*words)[0] == "screenshot" ||
        ((*words)[0] == "expect" && words->size() > 1 && (*words)[1] == "screenshot"))
      return true;
  }
  return false;
}

}  // namespace bv
