#include "sim/sim_ad_handles.h"

#include <utility>

#include "sim/ad_network_core.h"

namespace bv {

SimBannerView::SimBannerView(std::weak_ptr<AdNetworkCore> core, std::uint64_t ad_id)
    : m_core{std::move(core)}, m_ad_id{ad_id} {}

void SimBannerView::load(const AdRequest& request) {
  if (auto core = m_core.lock()) {
    core->load_banner(m_ad_id, request);
  }
}
void SimBannerView::show() {
  if (auto core = m_core.lock()) {
    core->show_banner(m_ad_id);
  }
}
void SimBannerView::hide() {
  if (auto core = m_core.lock()) {
    core->hide_banner(m_ad_id);
  }
}
void SimBannerView::destroy() {
  if (auto core = m_core.lock()) {
    core->destroy_banner(m_ad_id);
  }
}

SimFullScreenAd::SimFullScreenAd(std::weak_ptr<AdNetworkCore> core, std::uint64_t ad_id)
    : m_core{std::move(core)}, m_ad_id{ad_id} {}

void SimFullScreenAd::load(const AdRequest& request) {
  if (auto core = m_core.lock()) {
    core->load_fullscreen(m_ad_id, request);
  }
}
bool SimFullScreenAd::is_loaded() const {
  auto core = m_core.lock();
  return core && core->fullscreen_loaded(m_ad_id);
}
void SimFullScreenAd::show() {
  if (auto core = m_core.lock()) {
    core->show_fullscreen(m_ad_id);
  }
}

SimRewardedVideo::SimRewardedVideo(std::weak_ptr<AdNetworkCore> core) : m_core{std::move(core)} {}

void SimRewardedVideo::load(const AdRequest& request, std::string_view unit_id) {
  if (auto core = m_core.lock()) {
    core->load_rewarded(request, unit_id);
  }
}
bool SimRewardedVideo::is_loaded() const {
  auto core = m_core.lock();
  return core && core->rewarded_loaded();
}
void SimRewardedVideo::show() {
  if (auto core = m_core.lock()) {
    core->show_rewarded();
  }
}

}  // namespace bv
