#pragma once
// The simulated services' part of the scenario language: the `ads ...` and `share ...` lines and
// the `ads.*` and `share.*` queries. Hosts (the headless runner, the window's script player)
// route those lines here. Main loop only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class SimAdNetwork;
class SimShareService;

struct ControlOutcome {
  enum class Kind { done, invalid, failed };  // invalid: a bad line; failed: makes no sense now
  Kind kind = Kind::done;
  std::string message;

  static ControlOutcome ok() { return {}; }
  static ControlOutcome bad(std::string why) { return {Kind::invalid, std::move(why)}; }
  static ControlOutcome fail(std::string why) { return {Kind::failed, std::move(why)}; }
};

// What is wrong with the words of a line, before it runs; nothing when it reads well.
std::optional<std::string> ads_line_problem(const std::vector<std::string>& args);
std::optional<std::string> share_line_problem(const std::vector<std::string>& args);

// args[0] is "ads"; e.g. {"ads", "reward", "gems", "5"}.
ControlOutcome run_ads_line(SimAdNetwork& network, const std::vector<std::string>& args);
// args[0] is "share"; {"share", "close"} or {"share", "prompt"}.
ControlOutcome run_share_line(SimShareService& service, const std::vector<std::string>& args);

// The value of an `ads.*` / `share.*` query, or nothing when the name is not one of them.
std::optional<std::string> ads_query(const SimAdNetwork& network, std::string_view name);
std::optional<std::string> share_query(const SimShareService& service, std::string_view name);

}  // namespace bv
