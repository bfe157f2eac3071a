/*
 * Reads the words of an `ads` or `share` line into a typed command, writes a command back as text,
 * runs it on a simulated service and answers queries about that service. Reading needs no service,
 * so a line can be checked before anything runs. Each kind of line is a variant visited by a local
 * struct with one overload per alternative, so an alternative added without its overload does not
 * compile. A line that reads well can still fail when run, because the user's actions hand back
 * the service's own result.
 */
#include "hosts/scenario_controls.h"

#include <array>

#include "core/class_info.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

// Matches the exact lower-case word; "ON" or "1" gives nothing, and the caller words the problem.
std::optional<bool> on_off(std::string_view word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

// A success becomes the empty note of a line that ran; a problem passes through, so the script
// sees the service's own reason.
Result<std::string> from_user_action(const Result<>& done) {
  if (!done) return done.problem();
  return {};
}

// The inverse of answer_word: both must know the same words, or a line written by text_of would
// not read back.
std::optional<PromptAnswer> prompt_answer(std::string_view word) {
  if (word == "rate") return PromptAnswer::rate;
  if (word == "later") return PromptAnswer::later;
  if (word == "never") return PromptAnswer::never;
  return std::nullopt;
}

// One row stands for all the `ads` lines. parse_ads_line tells them apart by the second word, so a
// new one needs a branch there as well as a mention in this help text.
constexpr std::array<ScriptVerb, 1> ads_rows{{
    {"ads",
     "ads fill on|off",
     {"ads fill|network on|off, ads latency S, ads reward [TYPE AMOUNT], ads close, ads leave"},
     {},
     false,
     Draws::never,
     /*second_word_acts=*/true},
}};
constexpr std::array<ScriptVerb, 1> share_rows{{
    {"share",
     "share close",
     {"share close | share prompt", "the share sheet's user, the rating prompt"},
     {},
     false,
     Draws::never,
     /*second_word_acts=*/true},
}};

// `never` leaves the switch for the final return, so every path returns a word.
std::string_view answer_word(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::rate:
      return "rate";
    case PromptAnswer::later:
      return "later";
    case PromptAnswer::never:
      break;
  }
  return "never";
}

}  // namespace

// The span views a constant of static storage, so callers may keep it.
std::span<const ScriptVerb> ads_verbs() {
  return ads_rows;
}

std::span<const ScriptVerb> share_verbs() {
  return share_rows;
}

// The array is static because the span returned points into it; an ordinary local would be gone by
// the time the caller looked.
std::span<const std::string_view> ads_query_prefixes() {
  static constexpr std::array<std::string_view, 1> prefixes{"ads."};
  return prefixes;
}

std::span<const std::string_view> share_query_prefixes() {
  static constexpr std::array<std::string_view, 1> prefixes{"share."};
  return prefixes;
}

// Does not check args[0]. A lone "ads" leaves the verb empty and ends at the last message, which
// lists the choices.
Result<AdsLine> parse_ads_line(const std::vector<std::string>& args) {
  const std::string_view verb = args.size() > 1 ? std::string_view(args[1]) : std::string_view();
  // Words after the verb: "ads reward coin 5" has four words, so extra is 2. The test keeps the
  // unsigned subtraction from wrapping round when there are fewer than two words.
  const std::size_t extra = args.size() > 2 ? args.size() - 2 : 0;
  if (verb == "fill" || verb == "network") {
    // The count is tested before args[2] is touched, so a missing word is never read and a surplus
    // one is refused with the same message.
    const std::optional<bool> on = extra == 1 ? on_off(args[2]) : std::nullopt;
    if (on)
      return AdsSwitch{verb == "fill" ? AdsSwitch::What::fill : AdsSwitch::What::network, *on};
    return Problem::invalid("ads " + std::string(verb) + " takes on or off");
  }
  if (verb == "latency") {
    const auto seconds = extra == 1 ? parse_number(args[2]) : std::nullopt;
    // Zero is a valid latency. A NaN would fail this comparison too, and so be refused.
    if (seconds && *seconds >= 0.0) return AdsLatency{*seconds};
    return Problem::invalid("ads latency takes seconds >= 0");
  }
  if (verb == "reward") {
    // No words means no reward of the line's own, which is different from an amount of 0. One word
    // alone, as in "ads reward coin", is refused below: TYPE and AMOUNT come together.
    if (extra == 0) return AdsReward{};
    const auto amount = extra == 2 ? parse_number(args[3]) : std::nullopt;
    if (amount) return AdsReward{Reward{args[2], *amount}};
    return Problem::invalid("ads reward takes nothing, or TYPE AMOUNT");
  }
  if (verb == "close" || verb == "leave") {
    // AdsClose and AdsLeave are unrelated types, so both are wrapped in AdsLine to give the
    // conditional a single type.
    if (extra == 0) return verb == "close" ? AdsLine{AdsClose{}} : AdsLine{AdsLeave{}};
    return Problem::invalid("ads " + std::string(verb) + " takes no argument");
  }
  return Problem::invalid("unknown ads line; use fill, network, latency, reward, close or leave");
}

// The word count tells showing the prompt (two words) from answering it (three). An unknown answer
// such as "share prompt maybe" falls through to the common message.
Result<ShareLine> parse_share_line(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[1] == "close") return ShareClose{};
  if (args.size() == 2 && args[1] == "prompt") return ShowPrompt{};
  if (args.size() == 3 && args[1] == "prompt") {
    if (const std::optional<PromptAnswer> answer = prompt_answer(args[2]))
      return AnswerPrompt{*answer};
  }
  return Problem::invalid("share takes close, prompt, or prompt rate|later|never");
}

std::string text_of(const AdsLine& line) {
  struct Text {
    std::string operator()(const AdsSwitch& on) const {
      return std::string(on.what == AdsSwitch::What::fill ? "ads fill " : "ads network ") +
             (on.on ? "on" : "off");
    }
    std::string operator()(const AdsLatency& latency) const {
      return "ads latency " + query_text(latency.seconds);
    }
    std::string operator()(const AdsReward& reward) const {
      if (!reward.reward) return "ads reward";
      // The type is free text from the script, hence quoted_word; the amount is a number and needs
      // none.
      return "ads reward " + quoted_word(reward.reward->type) + " " +
             query_text(reward.reward->amount);
    }
    std::string operator()(const AdsClose&) const { return "ads close"; }
    std::string operator()(const AdsLeave&) const { return "ads leave"; }
  };
  return std::visit(Text{}, line);
}

std::string text_of(const ShareLine& line) {
  struct Text {
    std::string operator()(const ShareClose&) const { return "share close"; }
    std::string operator()(const ShowPrompt&) const { return "share prompt"; }
    std::string operator()(const AnswerPrompt& answer) const {
      return "share prompt " + std::string(answer_word(answer.answer));
    }
  };
  return std::visit(Text{}, line);
}

// Does not call itself: the argument is exactly an AdsLine or a ShareLine, and that overload wins
// over a conversion to ServiceLine.
std::string text_of(const ServiceLine& line) {
  return std::visit([](const auto& service) { return text_of(service); }, line);
}

// Switches and latency cannot fail here; the three user actions can, when the service refuses
// them. The network stays the caller's: Run points at it only for the length of the visit.
Result<std::string> run_ads_line(SimAdNetwork& network, const AdsLine& line) {
  struct Run {
    SimAdNetwork* network;
    Result<std::string> operator()(const AdsSwitch& on) const {
      if (on.what == AdsSwitch::What::fill)
        network->set_fill(on.on);
      else
        network->set_online(on.on);
      return {};
    }
    Result<std::string> operator()(const AdsLatency& latency) const {
      network->set_latency(latency.seconds);
      return {};
    }
    Result<std::string> operator()(const AdsReward& reward) const {
      return from_user_action(network->user_reward(reward.reward));
    }
    Result<std::string> operator()(const AdsClose&) const {
      return from_user_action(network->user_close());
    }
    Result<std::string> operator()(const AdsLeave&) const {
      return from_user_action(network->user_leave());
    }
  };
  return std::visit(Run{&network}, line);
}

// A script shows the prompt with one line and answers it with another, so whether an answer
// succeeds depends on the service's state when that line runs.
Result<std::string> run_share_line(SimShareService& service, const ShareLine& line) {
  struct Run {
    SimShareService* service;
    Result<std::string> operator()(const ShareClose&) const {
      return from_user_action(service->user_close());
    }
    Result<std::string> operator()(const ShowPrompt&) const {
      // The delegate may decline; that is the prompt's business, not a failed line.
      service->show_rating_prompt();
      return {};
    }
    Result<std::string> operator()(const AnswerPrompt& answer) const {
      return from_user_action(service->user_answer(answer.answer));
    }
  };
  return std::visit(Run{&service}, line);
}

// Nothing means the name is unknown. A known name gives text even when there is little to tell, so
// callers can tell the two apart.
std::optional<std::string> ads_query(const SimAdNetwork& network, std::string_view name) {
  if (!name.starts_with("ads.")) return std::nullopt;
  // One snapshot serves the whole query. It is taken after the prefix test, so names that belong
  // elsewhere do not cost one.
  const AdNetworkSnapshot snapshot = network.snapshot();
  // Refers into the local snapshot, which must stay in scope while the record is read; what is
  // returned is a string of its own.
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
    // Devices "a" and "b" give "a,b". With no devices the result is an empty string, which is
    // still an answer.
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
    // The empty test must come first, since back() on an empty list is undefined.
    return service.prompts().empty() ? std::string("none") : service.prompts().back().message;
  }
  if (name == "share.last.text" || name == "share.last.url" || name == "share.last.image") {
    // One test guards back() for all three names. Before the first sheet they read "none" instead
    // of looking like unknown queries.
    if (sheets.empty()) return std::string("none");
    const SharedSheet& last = sheets.back();
    if (name == "share.last.text") return last.text;
    if (name == "share.last.url") return last.url;
    // An image 640 wide and 480 high reads "640x480".
    return std::to_string(last.image_width) + "x" + std::to_string(last.image_height);
  }
  return std::nullopt;
}

}  // namespace bv
