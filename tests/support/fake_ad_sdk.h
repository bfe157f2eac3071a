#pragma once
// An ad SDK for unit tests of the ad manager and the unlock road.
//
// It records every call as a line ("initialize APP", "banner 1 create UNIT 320x50 bottom",
// "banner 1 load [DEVICE]", "fullscreen 2 load []", "rewarded load UNIT []", "rewarded show"...).
// Loads complete only when the test says so. Events are raised the way a real SDK raises them:
// on a thread other than the main loop (one started per raise and joined before the call
// returns), so the handlers reach the main-loop queue and run in the next frame. With failing
// loads switched on, every load asked for fails at the start of the next frame, from another
// thread again (the SDK is a frame listener of the runtime).
// Threads: every method is called on the test's (the main loop's) thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/services/ad_sdk.h"
#include "core/app_settings.h"
#include "core/frame_listener.h"

namespace bv::test {

// Identifiers of the simulated network's forms; one publisher number for all four.
inline AdSettings test_ad_settings() {
  return {.app_id = "sim-ad-pub-1234567890123456~0000000001",
          .banner_unit = "sim-ad-pub-1234567890123456/0000000002",
          .fullscreen_unit = "sim-ad-pub-1234567890123456/0000000003",
          .rewarded_unit = "sim-ad-pub-1234567890123456/0000000004",
          .test_device = "0123456789abcdef0123456789abcdef"};
}

// Runs `raise` on a thread of its own and waits for it: an SDK callback off the main loop.
inline void on_sdk_thread(const std::function<void()>& raise) {
  std::thread callback(raise);
  callback.join();
}

inline std::string devices_of(const AdRequest& request) {
  std::string text = "[";
  for (std::size_t i = 0; i < request.test_devices.size(); ++i) {
    if (i > 0) text += ",";
    text += request.test_devices[i];
  }
  return text + "]";
}

class FakeAdSdk final : public AdSdk, public FrameListener {
 public:
  class FullScreen final : public FullScreenAd {
   public:
    FullScreen(FakeAdSdk& sdk, std::uint64_t id) : m_sdk(&sdk), m_id(id) {}

    void load(const AdRequest& request) override {
      m_sdk->record(name() + " load " + devices_of(request));
      if (m_sdk->m_failure) m_sdk->m_failing_fullscreens.push_back(this);
    }
    bool is_loaded() const override { return m_loaded; }
    void show() override {
      m_sdk->record(name() + " show");
      m_loaded = false;
    }

    // The test's side: the load completes (no event: the manager subscribes to none for it).
    void finish_loading() { m_loaded = true; }
    void raise_opening() { raise(opening, AdEventArgs{}); }
    void raise_closed() { raise(closed, AdEventArgs{}); }
    void raise_leaving_application() { raise(leaving_application, AdEventArgs{}); }
    void raise_failed_to_load(std::string message) {
      raise(failed_to_load, AdFailedToLoadArgs{std::move(message)});
    }

   private:
    std::string name() const { return "fullscreen " + std::to_string(m_id); }
    template <class Args>
    void raise(const Event<AdSender, Args>& event, Args args) {
      on_sdk_thread([&event, sender = AdSender{m_id}, &args] { event.raise(sender, args); });
    }

    FakeAdSdk* m_sdk;  // the SDK outlives its ads
    std::uint64_t m_id;
    bool m_loaded = false;
  };

  class Rewarded final : public RewardedVideo {
   public:
    explicit Rewarded(FakeAdSdk& sdk) : m_sdk(&sdk) {}

    void load(const AdRequest& request, std::string_view unit_id) override {
      m_sdk->record("rewarded load " + std::string(unit_id) + " " + devices_of(request));
      if (m_sdk->m_failure) ++m_sdk->m_failing_rewarded_loads;
    }
    bool is_loaded() const override { return m_loaded; }
    void show() override {
      m_sdk->record("rewarded show");
      m_loaded = false;
    }

    void finish_loading() { m_loaded = true; }
    void raise_rewarded(Reward reward) { raise(rewarded, std::move(reward)); }
    void raise_closed() { raise(closed, AdEventArgs{}); }
    void raise_failed_to_load(std::string message) {
      raise(failed_to_load, AdFailedToLoadArgs{std::move(message)});
    }

   private:
    template <class Args>
    void raise(const Event<AdSender, Args>& event, Args args) {
      on_sdk_thread([&event, &args] { event.raise(AdSender{0}, args); });
    }

    FakeAdSdk* m_sdk;
    bool m_loaded = false;
  };

  std::vector<std::string> calls;

  void initialize(std::string_view app_id) override { record("initialize " + std::string(app_id)); }

  std::shared_ptr<BannerView> create_banner(
      std::string_view unit_id, AdSize size,
      AdPosition /*position: bottom, the only one*/) override {
    const std::string name = "banner " + std::to_string(++m_banners);
    record(name + " create " + std::string(unit_id) + " " + std::to_string(size.width) + "x" +
           std::to_string(size.height) + " bottom");
    return std::make_shared<Banner>(*this, name);
  }

  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view unit_id) override {
    auto ad = std::make_shared<FullScreen>(*this, m_fullscreens.size() + 1);
    record("fullscreen " + std::to_string(m_fullscreens.size() + 1) + " create " +
           std::string(unit_id));
    m_fullscreens.push_back(ad);  // the SDK keeps every ad, with its subscriptions
    return ad;
  }

  RewardedVideo& rewarded_video() override { return m_rewarded; }

  // From now on every load fails at the start of the next frame with this message.
  void fail_every_load(std::string message) { m_failure = std::move(message); }

  void on_frame_start(double /*frame_time*/) override {
    if (!m_failure) return;
    const std::vector<FullScreen*> fullscreens = std::exchange(m_failing_fullscreens, {});
    const int rewarded_loads = std::exchange(m_failing_rewarded_loads, 0);
    for (FullScreen* ad : fullscreens) ad->raise_failed_to_load(*m_failure);
    for (int i = 0; i < rewarded_loads; ++i) m_rewarded.raise_failed_to_load(*m_failure);
  }

  // Ad k (1-based) in the order the app created them; the last one is the manager's.
  FullScreen& fullscreen(std::size_t k) { return *m_fullscreens.at(k - 1); }
  FullScreen& latest_fullscreen() { return *m_fullscreens.back(); }
  std::size_t fullscreen_count() const { return m_fullscreens.size(); }
  Rewarded& rewarded() { return m_rewarded; }

  std::vector<std::string> take_calls() { return std::exchange(calls, {}); }
  std::size_t count_calls(std::string_view line) const {
    std::size_t n = 0;
    for (const std::string& call : calls) n += call == line ? 1 : 0;
    return n;
  }

 private:
  class Banner final : public BannerView {
   public:
    Banner(FakeAdSdk& sdk, std::string name) : m_sdk(&sdk), m_name(std::move(name)) {}
    void load(const AdRequest& request) override {
      m_sdk->record(m_name + " load " + devices_of(request));
    }
    void show() override { m_sdk->record(m_name + " show"); }
    void hide() override { m_sdk->record(m_name + " hide"); }
    void destroy() override { m_sdk->record(m_name + " destroy"); }

   private:
    FakeAdSdk* m_sdk;
    std::string m_name;
  };

  void record(std::string line) { calls.push_back(std::move(line)); }

  int m_banners = 0;
  std::vector<std::shared_ptr<FullScreen>> m_fullscreens;
  Rewarded m_rewarded{*this};
  std::optional<std::string> m_failure;
  std::vector<FullScreen*> m_failing_fullscreens;
  int m_failing_rewarded_loads = 0;
};

}  // namespace bv::test
