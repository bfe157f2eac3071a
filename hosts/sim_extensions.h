#pragma once
// The scenario extensions of the simulated services (the screen's: hosts/screenshot_extension.h):
// each borrows its service from the session (hosts/session_services.h) and answers its script
// lines and queries.
//   AdsExtension        `ads ...` lines, `ads.*` queries; the simulated ad network
//   ShareExtension      `share ...` lines, `share.*` queries; the simulated share service
//   UrlsExtension       `urls.count`, `urls.last`; the phone's opening of links (every session has
//                       one)
// Lifetime: the services outlive their extensions (the session destroys both after the runtime).
#include <filesystem>
#include <memory>

#include "engine/settings.h"
#include "hosts/scenario_controls.h"
#include "script/scenario_extension.h"
#include "sim/sim_url_opener.h"

namespace bv {

class AppSession;
class Runtime;
class SimAdNetwork;
class SimShareService;

// The ad's user on the ad lane (a reward, a close, a leave); the switches are no user's answer
// and leave no mark.
void mark_ad_user(RunMarks& marks, double time_seconds, const AdsLine& line);

class AdsExtension final : public ScenarioExtension {
 public:
  explicit AdsExtension(SimAdNetwork& network) : m_network(&network) {}

  std::span<const ScriptVerb> verbs() const override { return ads_verbs(); }
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override;
  std::span<const std::string_view> query_prefixes() const override { return ads_query_prefixes(); }
  std::optional<std::string> query(std::string_view name) const override;
  std::string_view queries_help() const override { return "ads.*"; }

  LineOutcome run(const AdsLine& line);
  void mark(RunMarks& marks, double time_seconds, const AdsLine& line) const;

 private:
  SimAdNetwork* m_network;
};

class ShareExtension final : public ScenarioExtension {
 public:
  explicit ShareExtension(SimShareService& service) : m_service(&service) {}

  std::span<const ScriptVerb> verbs() const override { return share_verbs(); }
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override;
  std::span<const std::string_view> query_prefixes() const override {
    return share_query_prefixes();
  }
  std::optional<std::string> query(std::string_view name) const override;
  std::string_view queries_help() const override { return "share.*"; }
  std::vector<std::string> run_failures() override;

  LineOutcome run(const ShareLine& line) { return run_share_line(*m_service, line); }

 private:
  SimShareService* m_service;
};

class UrlsExtension final : public ScenarioExtension {
 public:
  explicit UrlsExtension(const SimUrlOpener& opener) : m_opener(&opener) {}

  bool takes_query(std::string_view name) const override {
    return name == "urls.count" || name == "urls.last";
  }
  std::optional<std::string> query(std::string_view name) const override;
  std::string_view queries_help() const override { return "urls.count, urls.last"; }

 private:
  const SimUrlOpener* m_opener;
};

// The one place the simulated ad network and share service are made: into the session's services,
// attached to its runtime, with the extensions of their lines. Before the first scene starts, so
// its components meet them from their creation on.
void attach_simulated_services(AppSession& session, const NetworkSettings& network,
                               const std::filesystem::path& outbox);

}  // namespace bv
