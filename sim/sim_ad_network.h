#pragma once
// The simulated ad network: the ad SDK the app sees, plus the user who watches its ads and the
// switches that make loads fail. It keeps every ad's state and the records, and owns the worker
// that completes loads and raises every event.
//
// Order: a load takes its outcome (fill, network, latency) from the switches as they are when it
// is asked, and completes, raising its failure, in the frame on_frame_start() brings it due: a load
// asked at frame time T with latency L in the first frame whose time is at least T + L (latency 0:
// the next frame). Shows and the user's actions change the screen at once and raise their events
// at the next frame. The tasks due in one frame run in (due time, arrival) order.
// Threads: every call comes from the main loop, except that subscribers, which run on the
// network's worker thread, may call back in (a load from there counts from the last frame time).
// on_frame_start() returns once the worker has finished everything due by that frame time.
// m_mutex guards the state; it is held while handing a task to the worker (lock order: network,
// then worker) and never while a subscriber runs.
// Lifetime: every ad object lives as long as the network, with its subscriptions, also when the app
// has dropped its handle. Handles reach the network through a link it drops once its worker has
// joined, so nothing is raised after destruction and handles the app still holds do nothing.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame_listener.h"
#include "core/network_settings.h"
#include "core/result.h"
#include "core/services/ad_sdk.h"
#include "sim/ad_network_record.h"
#include "sim/frame_worker.h"
#include "sim/sim_ad_handles.h"

namespace bv {

class SimAdNetwork final : public AdSdk, public FrameListener {
 public:
  explicit SimAdNetwork(NetworkSettings settings = {});
  ~SimAdNetwork() override;
  SimAdNetwork(const SimAdNetwork&) = delete;
  SimAdNetwork& operator=(const SimAdNetwork&) = delete;

  void initialize(std::string_view app_id) override;
  std::shared_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                            AdPosition position) override;
  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view unit_id) override;
  RewardedVideo& rewarded_video() override;

  void on_frame_start(double frame_time) override;

  // The user. Each is done, or fails with why it makes no sense now (a problem of kind `failed`);
  // the actions act on the ad shown last.
  // The rewarded video on screen earns `reward` (default: the configured one) and stays on screen.
  Result<> user_reward(std::optional<Reward> reward = std::nullopt);
  // The ad on screen, full-screen or rewarded, goes away: `closed`.
  Result<> user_close();
  // The user leaves the app through the full-screen ad on screen: `leaving_application`, and the
  // ad goes away.
  Result<> user_leave();

  // How loads asked from now on end. No network wins over no fill.
  void set_fill(bool fill);
  void set_online(bool online);
  void set_latency(double latency_seconds);

  // The whole record and screen, copied; glance() is the screen alone, for every frame.
  AdNetworkSnapshot snapshot() const;
  AdScreenGlance glance() const;
  // The switches and the reward as they are now.
  NetworkSettings settings() const;
  std::string banner_state() const;  // none, loading, loaded, visible, hidden
  std::string showing() const;       // none, fullscreen, rewarded
  bool fullscreen_loaded() const;    // of the latest created full-screen ad
  bool rewarded_loaded() const;
  AdReadiness rewarded_readiness() const;

 private:
  friend class SimBannerView;
  friend class SimFullScreenAd;
  friend class SimRewardedVideo;

  using LoadOutcome = Result<>;  // a failure's `what` is the event's message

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
    bool failed = false;  // the last load failed; cleared when one succeeds
  };
  struct RewardedSlot {
    std::shared_ptr<SimRewardedVideo> video;  // made on first use, then the same for the run
    std::uint64_t ad_id = 0;
    std::string unit_id;
    bool loaded = false;
    bool failed = false;  // the last load failed; cleared when one succeeds
  };

  // What the handles ask for.
  void load_banner(std::uint64_t ad_id, const AdRequest& request);
  void show_banner(std::uint64_t ad_id);
  void hide_banner(std::uint64_t ad_id);
  void destroy_banner(std::uint64_t ad_id);
  void load_fullscreen(std::uint64_t ad_id, const AdRequest& request);
  bool fullscreen_loaded(std::uint64_t ad_id) const;
  void show_fullscreen(std::uint64_t ad_id);
  void load_rewarded(const AdRequest& request, std::string_view unit_id);
  void show_rewarded();

  static BannerState banner_state_of(const BannerSlot& slot);
  LoadOutcome load_outcome_locked() const;
  void record_request_locked(AdFormat format, std::string_view unit_id, const AdRequest& request);
  void complete_banner_load(std::uint64_t ad_id, const LoadOutcome& outcome);
  void complete_fullscreen_load(std::uint64_t ad_id, const LoadOutcome& outcome);
  void complete_rewarded_load(const LoadOutcome& outcome);
  void raise_closed_locked(const OnScreenAd& ad);
  void publish_rewarded_readiness_locked();

  std::shared_ptr<SimAdNetwork*> m_link;  // handles hold it weakly; dropped after the join
  mutable std::mutex m_mutex;
  NetworkSettings m_settings;
  AdNetworkRecord m_record;
  std::uint64_t m_next_ad_id = 1;
  std::map<std::uint64_t, BannerSlot> m_banners;  // ids grow: the last one is the current banner
  std::map<std::uint64_t, FullScreenSlot> m_fullscreens;
  RewardedSlot m_rewarded;
  // Mirrors m_rewarded's loaded and failed; the video and its readers share it.
  std::shared_ptr<std::atomic<AdReadiness>> m_rewarded_readiness =
      std::make_shared<std::atomic<AdReadiness>>(AdReadiness::loading);
  std::vector<OnScreenAd> m_on_screen;
  FrameWorker m_worker;  // last: joined before the state its tasks touch goes away
};

}  // namespace bv
