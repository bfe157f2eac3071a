#pragma once
// The mobile advertising SDK as the app sees it: banner, full-screen and rewarded-video formats.
//
// Threads: loads complete and events are raised on the SDK's own thread, never on the main loop.
// Calls into the SDK are made from the main loop. Ads belong to the SDK; the app holds handles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/event.h"

namespace bv {

struct AdRequest {
  std::vector<std::string> test_devices;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& add_test_device(std::string device_id) {
    m_request.test_devices.push_back(std::move(device_id));
    return *this;
  }
  AdRequest build() const { return m_request; }

 private:
  AdRequest m_request;
};

struct AdSize {
  int width = 320;
  int height = 50;
};
inline constexpr AdSize standard_banner_size{320, 50};

enum class AdPosition { bottom };

// Who raised an event: the ad's identity within the SDK.
struct AdSender {
  std::uint64_t ad_id = 0;
};
struct AdEventArgs {};
struct AdFailedToLoadArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0.0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;

  Event<AdSender, AdEventArgs> closed;
  Event<AdSender, AdEventArgs> opening;
  Event<AdSender, AdFailedToLoadArgs> failed_to_load;
  Event<AdSender, AdEventArgs> leaving_application;
};

// Whether a rewarded video can be shown now, for what the screen says about it: loaded, on its
// way, or not to be had (the last load failed: no fill, no network; a retry may be on its way).
enum class AdReadiness { ready, loading, unavailable };

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void load(const AdRequest& request, std::string_view unit_id) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  // An SDK that cannot tell a failed load from a pending one says loading.
  virtual AdReadiness readiness() const {
    return is_loaded() ? AdReadiness::ready : AdReadiness::loading;
  }

  Event<AdSender, AdFailedToLoadArgs> failed_to_load;
  Event<AdSender, Reward> rewarded;
  Event<AdSender, AdEventArgs> closed;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual void initialize(std::string_view app_id) = 0;
  virtual std::shared_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                                    AdPosition position) = 0;
  virtual std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view unit_id) = 0;
  // The SDK's one shared rewarded video, the same object for the whole run.
  virtual RewardedVideo& rewarded_video() = 0;
};

}  // namespace bv
