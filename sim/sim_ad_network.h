#pragma once
// The simulated ad network: the ad SDK the app sees, plus the user who watches its ads and the
// switches that make loads fail.
//
// Order: loads complete, and every event is raised, in the frame on_frame_start() brings them due:
// a load asked at frame time T with latency L in the first frame whose time is at least T + L
// (latency 0: the next frame); shows and the user's actions at the next frame. The tasks due in one
// frame run in (due time, arrival) order.
// Threads: every call comes from the main loop, except that subscribers, which run on the
// network's worker thread, may call back in (a load from there counts from the last frame time).
// on_frame_start() returns once the worker has finished everything due by that frame time.
// Lifetime: every ad object lives as long as the network, with its subscriptions, also when the app
// has dropped its handle. Destruction joins the worker; nothing is raised after it, and handles
// the app still holds do nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ad_sdk.h"
#include "platform/frame_listener.h"
#include "sim/ad_network_config.h"
#include "sim/ad_network_record.h"

namespace bv {

class AdNetworkCore;

class SimAdNetwork final : public AdSdk, public FrameListener {
 public:
  explicit SimAdNetwork(AdNetworkConfig config = {});
  ~SimAdNetwork() override;
  SimAdNetwork(const SimAdNetwork&) = delete;
  SimAdNetwork& operator=(const SimAdNetwork&) = delete;

  void initialize(std::string_view app_id) override;
  std::shared_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                            AdPosition position) override;
  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view unit_id) override;
  RewardedVideo& rewarded_video() override;

  void on_frame_start(double frame_time) override;

  // The user. Each returns why the action makes no sense now, or nothing when it was done; the
  // actions act on the ad shown last.
  // The rewarded video on screen earns `reward` (default: the configured one) and stays on screen.
  std::optional<std::string> user_reward(std::optional<Reward> reward = std::nullopt);
  // The ad on screen, full-screen or rewarded, goes away: `closed`.
  std::optional<std::string> user_close();
  // The user leaves the app through the full-screen ad on screen: `leaving_application`, and the
  // ad goes away.
  std::optional<std::string> user_leave();

  // How loads asked from now on end. No network wins over no fill.
  void set_fill(bool fill);
  void set_online(bool online);
  void set_latency(double latency_seconds);

  // The whole record and screen, copied; glance() is the screen alone, for every frame.
  AdNetworkSnapshot snapshot() const;
  AdScreenGlance glance() const;
  // The switches and the reward as they are now.
  AdNetworkConfig config() const;
  std::string banner_state() const;  // none, loading, loaded, visible, hidden
  std::string showing() const;       // none, fullscreen, rewarded
  bool fullscreen_loaded() const;    // of the latest created full-screen ad
  bool rewarded_loaded() const;

 private:
  std::shared_ptr<AdNetworkCore> m_core;
};

}  // namespace bv
