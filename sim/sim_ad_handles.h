#pragma once
// The ad objects the simulated network hands to the app. Each forwards to the network through its
// link; the network keeps every one alive (with its subscriptions) for the whole run.
//
// Threads: called from the main loop or from a subscriber on the network's worker.
// Lifetime: a handle may outlive the network; its calls then do nothing and it raises nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/services/ad_sdk.h"

namespace bv {

class SimAdNetwork;
using SimAdNetworkLink = std::weak_ptr<SimAdNetwork*>;  // empty once the network is gone
// The rewarded video's readiness as the network last set it, read without the network's lock
// (bound parts read it every frame); it reads unavailable once the network is gone.
using SharedReadiness = std::shared_ptr<const std::atomic<AdReadiness>>;

class SimBannerView final : public BannerView {
 public:
  SimBannerView(SimAdNetworkLink network, std::uint64_t ad_id);
  void load(const AdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;

 private:
  SimAdNetworkLink m_network;
  std::uint64_t m_ad_id;
};

class SimFullScreenAd final : public FullScreenAd {
 public:
  SimFullScreenAd(SimAdNetworkLink network, std::uint64_t ad_id);
  void load(const AdRequest& request) override;
  bool is_loaded() const override;
  void show() override;

 private:
  SimAdNetworkLink m_network;
  std::uint64_t m_ad_id;
};

class SimRewardedVideo final : public RewardedVideo {
 public:
  SimRewardedVideo(SimAdNetworkLink network, SharedReadiness readiness);
  void load(const AdRequest& request, std::string_view unit_id) override;
  bool is_loaded() const override;
  AdReadiness readiness() const override;
  void show() override;

 private:
  SimAdNetworkLink m_network;
  SharedReadiness m_readiness;
};

}  // namespace bv
