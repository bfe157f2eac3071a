#pragma once
// The simulated services' part of the scenario language: the `ads ...` and `share ...` lines,
// read once into typed commands and written back from them, and the `ads.*` and `share.*`
// queries. Hosts (the headless runner, the window's script player, its overlays and inspector)
// route those lines here. Main loop only.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.h"
#include "core/services/ad_sdk.h"
#include "script/script_verb.h"
#include "sim/sim_share_service.h"

namespace bv {

class SimAdNetwork;

// `ads fill on|off`, `ads network on|off`: whether later loads fill / the network is up.
struct AdsSwitch {
  enum class What { fill, network } what = What::fill;
  bool on = true;
};
struct AdsLatency {
  double seconds = 0.0;
};
// The user's answers to the ad on screen: `ads reward [TYPE AMOUNT]`, `ads close`, `ads leave`.
struct AdsReward {
  std::optional<Reward> reward;  // none: the settings' type and amount
};
struct AdsClose {};
struct AdsLeave {};
using AdsLine = std::variant<AdsSwitch, AdsLatency, AdsReward, AdsClose, AdsLeave>;

// The user's answers to the share sheet and the rating prompt: `share close`, `share prompt
// rate|later|never`; and `share prompt`, the service deciding to show its prompt.
struct ShareClose {};
struct ShowPrompt {};
struct AnswerPrompt {
  PromptAnswer answer = PromptAnswer::later;
};
using ShareLine = std::variant<ShareClose, ShowPrompt, AnswerPrompt>;

// What the user does on the services' screens, as the line that does the same.
using ServiceLine = std::variant<AdsLine, ShareLine>;
std::string text_of(const ServiceLine& line);

// Their rows in the verb table, and the prefixes of their queries ("ads.", "share.").
std::span<const ScriptVerb> ads_verbs();
std::span<const ScriptVerb> share_verbs();
std::span<const std::string_view> ads_query_prefixes();
std::span<const std::string_view> share_query_prefixes();

// The command of a line's words (words[0] is "ads" / "share"), or why they do not read.
Result<AdsLine> parse_ads_line(const std::vector<std::string>& words);
Result<ShareLine> parse_share_line(const std::vector<std::string>& words);

// The line as a script writes it: "ads reward", "share prompt rate".
std::string text_of(const AdsLine& line);
std::string text_of(const ShareLine& line);
// Both act on the app (the service's switches or its user): a recording keeps them.
inline bool changes_app(const AdsLine& /*line*/) {
  return true;
}
inline bool changes_app(const ShareLine& /*line*/) {
  return true;
}

// The note of a line that ran (empty), or why not: failed for one that makes no sense now (no
// ad on screen).
Result<std::string> run_ads_line(SimAdNetwork& network, const AdsLine& line);
Result<std::string> run_share_line(SimShareService& service, const ShareLine& line);

// The value of an `ads.*` / `share.*` query, or nothing when the name is not one of them.
std::optional<std::string> ads_query(const SimAdNetwork& network, std::string_view name);
std::optional<std::string> share_query(const SimShareService& service, std::string_view name);

}  // namespace bv
