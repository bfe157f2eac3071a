#pragma once
// The simulated network's shared core: every ad's state, the records, the user's actions, and the
// worker that completes loads and raises every event.
//
// Order: a load takes its outcome (fill, network, latency) from the switches as they are when it
// is asked; its completion sets the ad's state on the worker and raises failures there. Shows and
// the user's actions change the screen at once and raise their events at the next frame.
// Threads: calls come from the main loop and from subscribers running on the worker. m_mutex
// guards the state; it is held while handing a task to the worker (lock order: core, then worker)
// and never while a subscriber runs.
// Lifetime: SimAdNetwork owns the core; handles see it weakly. stop() joins the worker, after
// which nothing is raised.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_sdk.h"
#include "sim/ad_network_config.h"
#include "sim/ad_network_record.h"
#include "sim/frame_worker.h"
#include "sim/sim_ad_handles.h"

namespace bv {

class AdNetworkCore : public std::enable_shared_from_this<AdNetworkCore> {
 public:
  explicit AdNetworkCore(AdNetworkConfig config);

  void advance_to(double frame_time);
  void stop();

  void initialize(std::string_view app_id);
  std::shared_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                            AdPosition position);
  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view unit_id);
  RewardedVideo& rewarded_video();

  void load_banner(std::uint64_t ad_id, const AdRequest& request);
  void show_banner(std::uint64_t ad_id);
  void hide_banner(std::uint64_t ad_id);
  void destroy_banner(std::uint64_t ad_id);

  void load_fullscreen(std::uint64_t ad_id, const AdRequest& request);
  bool fullscreen_loaded(std::uint64_t ad_id) const;
  void show_fullscreen(std::uint64_t ad_id);

  void load_rewarded(const AdRequest& request, std::string_view unit_id);
  bool rewarded_loaded() const;
  void show_rewarded();

  std::optional<std::string> user_reward(std::optional<Reward> reward);
  std::optional<std::string> user_close();
  std::optional<std::string> user_leave();
  void set_fill(bool fill);
  void set_online(bool online);
  void set_latency(double latency_seconds);

  AdNetworkSnapshot snapshot() const;
  AdScreenGlance glance() const;
  AdNetworkConfig config() const;

 private:
  using FailureMessage = std::optional<std::string>;  // empty: the load succeeds

  enum class BannerLoad { none, loading, loaded, failed };
  enum class BannerVisibility { unset, shown, hidden };
  struct BannerSlot {
    std::shared_ptr<SimBannerView> view;
    std::string unit_id;
    AdSize size;
    AdPosition position = AdPosition::bottom;
    BannerLoad load = BannerLoad::none;
    BannerVisibility visibility = BannerVisibility::unset;
    bool destroyed = false;
  };
  struct FullScreenSlot {
    std::shared_ptr<SimFullScreenAd> ad;
    std::string unit_id;
    bool loaded = false;
  };
  struct RewardedSlot {
    std::shared_ptr<SimRewardedVideo> video;  // made on first use, then the same for the run
    std::uint64_t ad_id = 0;
    std::string unit_id;
    bool loaded = false;
  };

  static BannerState banner_state_of(const BannerSlot& slot);
  FailureMessage load_outcome_locked() const;
  void record_request_locked(AdFormat format, std::string_view unit_id, const AdRequest& request);
  void complete_banner_load(std::uint64_t ad_id, const FailureMessage& failure);
  void complete_fullscreen_load(std::uint64_t ad_id, const FailureMessage& failure);
  void complete_rewarded_load(const FailureMessage& failure);
  void raise_closed_locked(const OnScreenAd& ad);

  mutable std::mutex m_mutex;
  AdNetworkConfig m_config;
  AdNetworkRecord m_record;
  std::uint64_t m_next_ad_id = 1;
  std::map<std::uint64_t, BannerSlot> m_banners;  // ids grow: the last one is the current banner
  std::map<std::uint64_t, FullScreenSlot> m_fullscreens;
  RewardedSlot m_rewarded;
  std::vector<OnScreenAd> m_on_screen;
  FrameWorker m_worker;  // last: joined before the state its tasks touch goes away
};

}  // namespace bv
