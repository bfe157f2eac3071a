/*
 * Connects simulated ads, sharing and screen capture to a runtime and to script lines. Each
 * constructor makes its service, keeps it in a member and registers it with the runtime by
 * reference. Ads and share lines and queries are forwarded to the scenario controls, whose
 * outcomes are translated for the script; the screenshot line is checked and run here.
 */
#include "app/sim_extensions.h"

#include "engine/runtime.h"
#include "image/png_encoder.h"
#include "render/offscreen_capture.h"
#include "sim/scenario_controls.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

LineOutcome to_line_outcome(const ControlOutcome& outcome) {
  switch (outcome.kind) {
    case ControlOutcome::Kind::done:
      return LineOutcome::ok(outcome.message);
    case ControlOutcome::Kind::invalid:
      return LineOutcome::bad(outcome.message);
    case ControlOutcome::Kind::failed:
      return LineOutcome::fail(outcome.message);
  }
  // Reached only when the kind holds none of the three named values; the line then counts as bad.
  return LineOutcome::bad(outcome.message);
}

AdNetworkConfig network_config(const NetworkSettings& settings) {
  AdNetworkConfig config;
  config.fill = settings.fill;
  config.online = settings.online;
  config.latency_seconds = settings.latency_seconds;
  config.reward_type = settings.reward_type;
  config.reward_amount = settings.reward_amount;
  return config;
}

}  // namespace

AdsExtension::AdsExtension(Runtime& runtime, const NetworkSettings& settings)
    : m_network(std::make_unique<SimAdNetwork>(network_config(settings))) {
  runtime.set_ad_sdk(*m_network);
  // The network is registered a second time, as a frame listener, which the share service is not.
  runtime.add_frame_listener(*m_network);
}

// Defined where SimAdNetwork is a complete type, which unique_ptr needs to delete it.
AdsExtension::~AdsExtension() = default;

std::optional<std::string> AdsExtension::check_line(const std::vector<std::string>& words) const {
  return ads_line_problem(words);
}

LineOutcome AdsExtension::run_line(const std::vector<std::string>& words) {
  return to_line_outcome(run_ads_line(*m_network, words));
}

std::optional<std::string> AdsExtension::query(std::string_view name) const {
  return ads_query(*m_network, name);
}

ShareExtension::ShareExtension(Runtime& runtime, const std::filesystem::path& outbox)
    : m_service(std::make_unique<SimShareService>(outbox)) {
  runtime.set_share_service(*m_service);
}

ShareExtension::~ShareExtension() = default;

std::optional<std::string> ShareExtension::check_line(const std::vector<std::string>& words) const {
  return share_line_problem(words);
}

LineOutcome ShareExtension::run_line(const std::vector<std::string>& words) {
  return to_line_outcome(run_share_line(*m_service, words));
}

std::optional<std::string> ShareExtension::query(std::string_view name) const {
  return share_query(*m_service, name);
}

ScreenshotExtension::ScreenshotExtension(Runtime& runtime, ScreenSize screen) {
  RendererOptions options;
  options.screen = screen;
  m_capture = std::make_unique<OffscreenCapture>(runtime.world(), runtime.clock(), options);
  runtime.set_screen_capture(*m_capture);
}

ScreenshotExtension::~ScreenshotExtension() = default;

std::optional<std::string> ScreenshotExtension::check_line(
    const std::vector<std::string>& words) const {
  // The count includes the command word, so `screenshot shot.png` is two words; an empty file name
  // is refused too.
  if (words.size() != 2 || words[1].empty()) return "screenshot takes one FILE";
  return std::nullopt;
}

LineOutcome ScreenshotExtension::run_line(const std::vector<std::string>& words) {
  // Checked again so that words[1] exists before it is used below, whatever the caller did.
  if (auto problem = check_line(words)) return LineOutcome::bad(*problem);
  const std::unique_ptr<Image> image = m_capture->capture();
  // Looked at after the capture and before the image is dereferenced: with a problem, the line
  // fails and no file is written.
  if (m_capture->problem())
    return LineOutcome::fail("screen capture unavailable: " + *m_capture->problem());
  std::string error;
  if (!write_png_file(*image, words[1], &error)) return LineOutcome::fail(error);
  return LineOutcome::ok();
}

}  // namespace bv
