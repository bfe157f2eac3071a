#pragma once
// The simulated services' part of the scenario language: the `ads ...` and `share ...` lines and
// the `ads.*` and `share.*` queries. Hosts (the headless runner, the window's script player)
// route those lines here. Main loop only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace bv {

class SimAdNetwork;
class SimShareService;

// Whether the words of a line read well, before it runs.
Result<> check_ads_line(const std::vector<std::string>& args);
Result<> check_share_line(const std::vector<std::string>& args);

// The note of a line that ran (empty), or why not: invalid for a bad line, failed for one that
// makes no sense now (no ad on screen). args[0] is "ads"; e.g. {"ads", "reward", "gems", "5"}.
Result<std::string> run_ads_line(SimAdNetwork& network, const std::vector<std::string>& args);
// args[0] is "share"; {"share", "close"}, {"share", "prompt"} or {"share", "prompt", "never"}.
Result<std::string> run_share_line(SimShareService& service, const std::vector<std::string>& args);

// The value of an `ads.*` / `share.*` query, or nothing when the name is not one of them.
std::optional<std::string> ads_query(const SimAdNetwork& network, std::string_view name);
std::optional<std::string> share_query(const SimShareService& service, std::string_view name);

}  // namespace bv
