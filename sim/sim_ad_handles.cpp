/*
 * Passes the app's calls on banner, full-screen and rewarded ads to the simulated network, which
 * holds the state behind them. Each forwarded call first locks a weak link and does nothing, or
 * answers false, when the link is empty. The rewarded video's readiness takes another path, a
 * shared atomic.
 */
#include "sim/sim_ad_handles.h"

#include <utility>

#include "sim/sim_ad_network.h"

namespace bv {

SimBannerView::SimBannerView(SimAdNetworkLink network, std::uint64_t ad_id)
    : m_network{std::move(network)}, m_ad_id{ad_id} {}

void SimBannerView::load(const AdRequest& request) {
  // The lock keeps alive only the cell that holds the pointer, not the network; the network's
  // destructor joins its worker before emptying the link.
  if (auto network = m_network.lock()) {
    (*network)->load_banner(m_ad_id, request);
  }
}
void SimBannerView::show() {
  if (auto network = m_network.lock()) {
    (*network)->show_banner(m_ad_id);
  }
}
void SimBannerView::hide() {
  if (auto network = m_network.lock()) {
    (*network)->hide_banner(m_ad_id);
  }
}
void SimBannerView::destroy() {
  if (auto network = m_network.lock()) {
    (*network)->destroy_banner(m_ad_id);
  }
}

SimFullScreenAd::SimFullScreenAd(SimAdNetworkLink network, std::uint64_t ad_id)
    : m_network{std::move(network)}, m_ad_id{ad_id} {}

void SimFullScreenAd::load(const AdRequest& request) {
  if (auto network = m_network.lock()) {
    (*network)->load_fullscreen(m_ad_id, request);
  }
}
bool SimFullScreenAd::is_loaded() const {
  auto network = m_network.lock();
  return network && (*network)->fullscreen_loaded(m_ad_id);
}
void SimFullScreenAd::show() {
  if (auto network = m_network.lock()) {
    (*network)->show_fullscreen(m_ad_id);
  }
}

// There is one rewarded video per network, so it carries no id. The readiness pointer must not be
// null.
SimRewardedVideo::SimRewardedVideo(SimAdNetworkLink network, SharedReadiness readiness)
    : m_network{std::move(network)}, m_readiness{std::move(readiness)} {}

void SimRewardedVideo::load(const AdRequest& request, std::string_view unit_id) {
  if (auto network = m_network.lock()) {
    (*network)->load_rewarded(request, unit_id);
  }
}
bool SimRewardedVideo::is_loaded() const {
  auto network = m_network.lock();
  return network && (*network)->rewarded_loaded();
}
AdReadiness SimRewardedVideo::readiness() const {
  // Pairs with the network's release store.
  return m_readiness->load(std::memory_order_acquire);
}
void SimRewardedVideo::show() {
  if (auto network = m_network.lock()) {
    (*network)->show_rewarded();
  }
}

}  // namespace bv
