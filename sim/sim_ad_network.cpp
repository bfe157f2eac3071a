#include "sim/sim_ad_network.h"

#include <utility>

#include "sim/ad_network_core.h"

namespace bv {

SimAdNetwork::SimAdNetwork(AdNetworkConfig config)
    : m_core{std::make_shared<AdNetworkCore>(std::move(config))} {}

// The core goes with the last reference, which here is ours: handles hold it weakly. Stopping
// first keeps a task from running while the core's members go away.
SimAdNetwork::~SimAdNetwork() {
  m_core->stop();
}

void SimAdNetwork::initialize(std::string_view app_id) {
  m_core->initialize(app_id);
}

std::shared_ptr<BannerView> SimAdNetwork::create_banner(std::string_view unit_id, AdSize size,
                                                        AdPosition position) {
  return m_core->create_banner(unit_id, size, position);
}

std::shared_ptr<FullScreenAd> SimAdNetwork::create_fullscreen(std::string_view unit_id) {
  return m_core->create_fullscreen(unit_id);
}

RewardedVideo& SimAdNetwork::rewarded_video() {
  return m_core->rewarded_video();
}

void SimAdNetwork::on_frame_start(double frame_time) {
  m_core->advance_to(frame_time);
}

std::optional<std::string> SimAdNetwork::user_reward(std::optional<Reward> reward) {
  return m_core->user_reward(std::move(reward));
}

std::optional<std::string> SimAdNetwork::user_close() {
  return m_core->user_close();
}

std::optional<std::string> SimAdNetwork::user_leave() {
  return m_core->user_leave();
}

AdNetworkConfig SimAdNetwork::config() const {
  return m_core->config();
}

void SimAdNetwork::set_fill(bool fill) {
  m_core->set_fill(fill);
}

void SimAdNetwork::set_online(bool online) {
  m_core->set_online(online);
}

void SimAdNetwork::set_latency(double latency_seconds) {
  m_core->set_latency(latency_seconds);
}

AdNetworkSnapshot SimAdNetwork::snapshot() const {
  return m_core->snapshot();
}

AdScreenGlance SimAdNetwork::glance() const {
  return m_core->glance();
}

std::string SimAdNetwork::banner_state() const {
  return std::string{to_text(glance().banner)};
}

std::string SimAdNetwork::showing() const {
  return std::string{to_text(glance().showing)};
}

bool SimAdNetwork::fullscreen_loaded() const {
  return glance().fullscreen_loaded;
}

bool SimAdNetwork::rewarded_loaded() const {
  return glance().rewarded_loaded;
}

}  // namespace bv
