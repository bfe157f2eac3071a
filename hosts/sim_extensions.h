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
#include "script/scenario_extension.h"
#include "sim/sim_url_opener.h"

namespace bv {

class AppSession;
class Runtime;
class SimAdNetwork;
class SimShareService;

// The ad's user on the ad lane: `verb` of an `ads` line ("reward", "close", "leave"); others are
// no user's answer and leave no mark.
void mark_ad_user(RunMarks& marks, double time_seconds, std::string_view verb);

class AdsExtension final : public ScenarioExtension {
 public:
  explicit AdsExtension(SimAdNetwork& network) : m_network(&network) {}

  bool takes_line(std::string_view command) const override { return command == "ads"; }
  bool acts_on_app() const override { return true; }
  Result<> check_line(const std::vector<std::string>& words) const override;
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override { return name.starts_with("ads."); }
  std::optional<std::string> query(std::string_view name) const override;

  void mark(RunMarks& marks, double time_seconds,
            const std::vector<std::string>& words) const override {
    if (words.size() >= 2) mark_ad_user(marks, time_seconds, words[1]);
  }

 private:
  SimAdNetwork* m_network;
};

class ShareExtension final : public ScenarioExtension {
 public:
  explicit ShareExtension(SimShareService& service) : m_service(&service) {}

  bool takes_line(std::string_view command) const override { return command == "share"; }
  bool acts_on_app() const override { return true; }
  Result<> check_line(const std::vector<std::string>& words) const override;
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override { return name.starts_with("share."); }
  std::optional<std::string> query(std::string_view name) const override;
  std::vector<std::string> run_failures() override;

 private:
  SimShareService* m_service;
};

class UrlsExtension final : public ScenarioExtension {
 public:
  explicit UrlsExtension(const SimUrlOpener& opener) : m_opener(&opener) {}

  bool takes_line(std::string_view /*command*/) const override { return false; }
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override {
    return name == "urls.count" || name == "urls.last";
  }
  std::optional<std::string> query(std::string_view name) const override;

 private:
  const SimUrlOpener* m_opener;
};

// The one place the simulated ad network and share service are made: into the session's services,
// attached to its runtime, with the extensions of their lines. Before the first scene starts, so
// its components meet them from their creation on.
void attach_simulated_services(AppSession& session, const NetworkSettings& network,
                               const std::filesystem::path& outbox);

}  // namespace bv
