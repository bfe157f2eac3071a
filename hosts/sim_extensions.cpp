/*
 * Connects the simulated ad network, the share service and the record of opened links to a
 * session's scripts. A script line is parsed into a typed line and bound to its extension as a
 * command; running the typed line acts on the borrowed service, and queries read the service's
 * state as text. When the ad and share services are attached, each is created and given to the
 * runtime before an extension takes a pointer to it.
 */
#include "hosts/sim_extensions.h"

#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "hosts/scenario_controls.h"
#include "share/sharing.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {

Result<std::shared_ptr<const ExtensionCommand>> AdsExtension::parse_line(
    const std::vector<std::string>& words) {
  Result<AdsLine> line = parse_ads_line(words);
  if (!line) return line.problem();
  return owned_command(*this, *std::move(line));
}

LineOutcome AdsExtension::run(const AdsLine& line) {
  return run_ads_line(*m_network, line);
}

void AdsExtension::mark(RunMarks& marks, double time_seconds, const AdsLine& line) const {
  mark_ad_user(marks, time_seconds, line);
}

std::optional<std::string> AdsExtension::query(std::string_view name) const {
  return ads_query(*m_network, name);
}

Result<std::shared_ptr<const ExtensionCommand>> ShareExtension::parse_line(
    const std::vector<std::string>& words) {
  Result<ShareLine> line = parse_share_line(words);
  if (!line) return line.problem();
  return owned_command(*this, *std::move(line));
}

std::optional<std::string> ShareExtension::query(std::string_view name) const {
  return share_query(*m_service, name);
}

std::vector<std::string> ShareExtension::run_failures() {
  // Saving is finished before the errors are taken, so problems from sheets still being written
  // can join the result.
  m_service->finish_saving();
  std::vector<std::string> failures = m_service->take_outbox_errors();
  for (std::string& failure : failures) failure = "share outbox: " + failure;
  // Errors taken earlier are gone from the list but still in the count. With two taken before and
  // none since, the result is one line saying 2 problem(s), so the run does not pass as faultless.
  if (failures.empty() && m_service->outbox_error_count() > 0) {
    // Already shown as they came (the window notes them).
    failures.push_back("share outbox: " + std::to_string(m_service->outbox_error_count()) +
                       " problem(s) saving sheets, shown above");
  }
  return failures;
}

std::optional<std::string> UrlsExtension::query(std::string_view name) const {
  const std::vector<std::string>& opened = m_opener->opened();
  if (name == "urls.count") return std::to_string(opened.size());
  // An empty record answers "none", while nullopt means the name is not one of these queries.
  if (name == "urls.last") return opened.empty() ? std::string("none") : opened.back();
  return std::nullopt;
}

void mark_ad_user(RunMarks& marks, double time_seconds, const AdsLine& line) {
  if (std::holds_alternative<AdsReward>(line))
    marks.event("ads", time_seconds, "user: rewarded");
  else if (std::holds_alternative<AdsClose>(line))
    marks.event("ads", time_seconds, "user: closed");
  else if (std::holds_alternative<AdsLeave>(line))
    marks.event("ads", time_seconds, "user: left");
}

// Call this once per session: a second call would replace the services while the extensions added
// by the first still point to the old ones.
void attach_simulated_services(AppSession& session, const NetworkSettings& network,
                               const std::filesystem::path& outbox) {
  Runtime& runtime = session.runtime();
  SessionServices& services = session.services();
  services.ads = std::make_unique<SimAdNetwork>(network);
  runtime.set_ad_sdk(*services.ads);
  runtime.add_frame_listener(*services.ads);
  services.share = std::make_unique<SimShareService>(outbox);
  runtime.set_share_service(*services.share);
  // The prompt's Rate opens the app's own store page, as the rate link of the app does.
  services.share->set_store_link(std::string(sharing::rate_url),
                                 [&runtime](std::string_view url) { runtime.open_url(url); });
  session.add_extension(std::make_unique<AdsExtension>(*services.ads));
  session.add_extension(std::make_unique<ShareExtension>(*services.share));
}

}  // namespace bv
