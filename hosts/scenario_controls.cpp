#include "hosts/scenario_controls.h"

#include "core/class_info.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

std::optional<bool> on_off(std::string_view word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

Result<std::string> from_user_action(const Result<>& done) {
  if (!done) return done.problem();
  return {};
}

std::optional<PromptAnswer> prompt_answer(std::string_view word) {
  if (word == "rate") return PromptAnswer::rate;
  if (word == "later") return PromptAnswer::later;
  if (word == "never") return PromptAnswer::never;
  return std::nullopt;
}

}  // namespace

Result<> check_ads_line(const std::vector<std::string>& args) {
  const std::string_view verb = args.size() > 1 ? std::string_view(args[1]) : std::string_view();
  const std::size_t extra = args.size() > 2 ? args.size() - 2 : 0;
  if (verb == "fill" || verb == "network") {
    if (extra == 1 && on_off(args[2])) return {};
    return Problem::invalid("ads " + std::string(verb) + " takes on or off");
  }
  if (verb == "latency") {
    const auto seconds = extra == 1 ? parse_number(args[2]) : std::nullopt;
    if (seconds && *seconds >= 0.0) return {};
    return Problem::invalid("ads latency takes seconds >= 0");
  }
  if (verb == "reward") {
    if (extra == 0 || (extra == 2 && parse_number(args[3]))) return {};
    return Problem::invalid("ads reward takes nothing, or TYPE AMOUNT");
  }
  if (verb == "close" || verb == "leave") {
    if (extra == 0) return {};
    return Problem::invalid("ads " + std::string(verb) + " takes no argument");
  }
  return Problem::invalid("unknown ads line; use fill, network, latency, reward, close or leave");
}

Result<> check_share_line(const std::vector<std::string>& args) {
  if (args.size() == 2 && (args[1] == "close" || args[1] == "prompt")) return {};
  if (args.size() == 3 && args[1] == "prompt" && prompt_answer(args[2])) return {};
  return Problem::invalid("share takes close, prompt, or prompt rate|later|never");
}

Result<std::string> run_ads_line(SimAdNetwork& network, const std::vector<std::string>& args) {
  if (Result<> checked = check_ads_line(args); !checked) return checked.problem();
  const std::string& verb = args[1];
  if (verb == "fill")
    network.set_fill(*on_off(args[2]));
  else if (verb == "network")
    network.set_online(*on_off(args[2]));
  else if (verb == "latency")
    network.set_latency(*parse_number(args[2]));
  else if (verb == "reward" && args.size() == 2)
    return from_user_action(network.user_reward());
  else if (verb == "reward")
    return from_user_action(network.user_reward(Reward{args[2], *parse_number(args[3])}));
  else if (verb == "close")
    return from_user_action(network.user_close());
  else
    return from_user_action(network.user_leave());
  return {};
}

Result<std::string> run_share_line(SimShareService& service, const std::vector<std::string>& args) {
  if (Result<> checked = check_share_line(args); !checked) return checked.problem();
  if (args[1] == "close") return from_user_action(service.user_close());
  if (args.size() == 3) return from_user_action(service.user_answer(*prompt_answer(args[2])));
  // The delegate may decline; that is the prompt's business, not a failed line.
  service.show_rating_prompt();
  return {};
}

std::optional<std::string> ads_query(const SimAdNetwork& network, std::string_view name) {
  if (!name.starts_with("ads.")) return std::nullopt;
  const AdNetworkSnapshot snapshot = network.snapshot();
  const AdNetworkRecord& record = snapshot.record;
  if (name == "ads.banner") return std::string(to_text(snapshot.screen.banner));
  if (name == "ads.showing") return std::string(to_text(snapshot.screen.showing()));
  if (name == "ads.fullscreen.loaded") return query_text(snapshot.screen.fullscreen_loaded);
  if (name == "ads.rewarded.loaded") return query_text(snapshot.screen.rewarded_loaded);
  if (name == "ads.requests.banner") return std::to_string(record.request_count(AdFormat::banner));
  if (name == "ads.requests.fullscreen") {
    return std::to_string(record.request_count(AdFormat::fullscreen));
  }
  if (name == "ads.requests.rewarded")
    return std::to_string(record.request_count(AdFormat::rewarded));
  if (name == "ads.initialized") return std::to_string(record.initialize_count);
  if (name == "ads.banner.test_devices") {
    std::string joined;
    for (const std::string& device : record.last_banner_test_devices) {
      if (!joined.empty()) joined += ',';
      joined += device;
    }
    return joined;
  }
  return std::nullopt;
}

std::optional<std::string> share_query(const SimShareService& service, std::string_view name) {
  if (!name.starts_with("share.")) return std::nullopt;
  const auto& sheets = service.sheets();
  if (name == "share.sheets") return std::to_string(sheets.size());
  if (name == "share.prompts") return std::to_string(service.prompts().size());
  if (name == "share.prompt.showing") return query_text(service.prompt_on_screen());
  if (name == "share.prompt.message") {
    return service.prompts().empty() ? std::string("none") : service.prompts().back().message;
  }
  if (name == "share.last.text" || name == "share.last.url" || name == "share.last.image") {
    if (sheets.empty()) return std::string("none");
    const SharedSheet& last = sheets.back();
    if (name == "share.last.text") return last.text;
    if (name == "share.last.url") return last.url;
    return std::to_string(last.image_width) + "x" + std::to_string(last.image_height);
  }
  return std::nullopt;
}

}  // namespace bv
