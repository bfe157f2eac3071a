#include "hosts/sim_extensions.h"

#include "engine/runtime.h"
#include "hosts/scenario_controls.h"
#include "share/sharing.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {

AdsExtension::AdsExtension(Runtime& runtime, const NetworkSettings& settings)
    : m_network(std::make_unique<SimAdNetwork>(settings)) {
  runtime.set_ad_sdk(*m_network);
  runtime.add_frame_listener(*m_network);
}

AdsExtension::~AdsExtension() = default;

Result<> AdsExtension::check_line(const std::vector<std::string>& words) const {
  return check_ads_line(words);
}

LineOutcome AdsExtension::run_line(const std::vector<std::string>& words) {
  return run_ads_line(*m_network, words);
}

std::optional<std::string> AdsExtension::query(std::string_view name) const {
  return ads_query(*m_network, name);
}

ShareExtension::ShareExtension(Runtime& runtime, const std::filesystem::path& outbox)
    : m_service(std::make_unique<SimShareService>(outbox)) {
  runtime.set_share_service(*m_service);
  // The prompt's Rate opens the app's own store page, as the rate link of the app does.
  m_service->set_store_link(std::string(sharing::rate_url),
                            [&runtime](std::string_view url) { runtime.open_url(url); });
}

ShareExtension::~ShareExtension() = default;

Result<> ShareExtension::check_line(const std::vector<std::string>& words) const {
  return check_share_line(words);
}

LineOutcome ShareExtension::run_line(const std::vector<std::string>& words) {
  return run_share_line(*m_service, words);
}

std::optional<std::string> ShareExtension::query(std::string_view name) const {
  return share_query(*m_service, name);
}

std::vector<std::string> ShareExtension::run_failures() {
  m_service->finish_saving();
  std::vector<std::string> failures = m_service->take_outbox_errors();
  for (std::string& failure : failures) failure = "share outbox: " + failure;
  if (failures.empty() && m_service->outbox_error_count() > 0) {
    // Already shown as they came (the window notes them).
    failures.push_back("share outbox: " + std::to_string(m_service->outbox_error_count()) +
                       " problem(s) saving sheets, shown above");
  }
  return failures;
}

UrlsExtension::UrlsExtension(Runtime& runtime) {
  runtime.set_url_opener(m_opener);
}

LineOutcome UrlsExtension::run_line(const std::vector<std::string>& words) {
  return Problem::invalid(words.front() + " is not a line of the link record");
}

std::optional<std::string> UrlsExtension::query(std::string_view name) const {
  const std::vector<std::string>& opened = m_opener.opened();
  if (name == "urls.count") return std::to_string(opened.size());
  if (name == "urls.last") return opened.empty() ? std::string("none") : opened.back();
  return std::nullopt;
}

void mark_ad_user(RunMarks& marks, double time_seconds, std::string_view verb) {
  if (verb == "reward")
    marks.event("ads", time_seconds, "user: rewarded");
  else if (verb == "close")
    marks.event("ads", time_seconds, "user: closed");
  else if (verb == "leave")
    marks.event("ads", time_seconds, "user: left");
}

}  // namespace bv
