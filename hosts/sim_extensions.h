#pragma once
// The scenario extensions of the simulated services (the screen's: hosts/screenshot_extension.h):
// each owns its service, attaches it to the runtime, and answers its script lines and queries.
//   AdsExtension        `ads ...` lines, `ads.*` queries; the simulated ad network
//   ShareExtension      `share ...` lines, `share.*` queries; the simulated share service
//   UrlsExtension       `urls.count`, `urls.last`; the phone's opening of links (every session has
//                       one)
// Lifetime: extensions outlive the runtime's components (the session destroys them last).
#include <filesystem>
#include <memory>

#include "engine/settings.h"
#include "script/scenario_extension.h"
#include "sim/sim_url_opener.h"

namespace bv {

class Runtime;
class SimAdNetwork;
class SimShareService;

// The ad's user on the ad lane: `verb` of an `ads` line ("reward", "close", "leave"); others are
// no user's answer and leave no mark.
void mark_ad_user(RunMarks& marks, double time_seconds, std::string_view verb);

class AdsExtension final : public ScenarioExtension {
 public:
  AdsExtension(Runtime& runtime, const NetworkSettings& settings);
  ~AdsExtension() override;

  bool takes_line(std::string_view command) const override { return command == "ads"; }
  Result<> check_line(const std::vector<std::string>& words) const override;
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override { return name.starts_with("ads."); }
  std::optional<std::string> query(std::string_view name) const override;

  void mark(RunMarks& marks, double time_seconds,
            const std::vector<std::string>& words) const override {
    if (words.size() >= 2) mark_ad_user(marks, time_seconds, words[1]);
  }
  SimAdNetwork& network() { return *m_network; }

 private:
  std::unique_ptr<SimAdNetwork> m_network;
};

class ShareExtension final : public ScenarioExtension {
 public:
  ShareExtension(Runtime& runtime, const std::filesystem::path& outbox);
  ~ShareExtension() override;

  bool takes_line(std::string_view command) const override { return command == "share"; }
  Result<> check_line(const std::vector<std::string>& words) const override;
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override { return name.starts_with("share."); }
  std::optional<std::string> query(std::string_view name) const override;
  std::vector<std::string> run_failures() override;

  SimShareService& service() { return *m_service; }

 private:
  std::unique_ptr<SimShareService> m_service;
};

class UrlsExtension final : public ScenarioExtension {
 public:
  explicit UrlsExtension(Runtime& runtime);

  bool takes_line(std::string_view /*command*/) const override { return false; }
  LineOutcome run_line(const std::vector<std::string>& words) override;
  bool takes_query(std::string_view name) const override {
    return name == "urls.count" || name == "urls.last";
  }
  std::optional<std::string> query(std::string_view name) const override;

  SimUrlOpener& opener() { return m_opener; }

 private:
  SimUrlOpener m_opener;
};

}  // namespace bv
