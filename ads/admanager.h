#pragma once
// Admanager: the one component that talks to the advertising SDK. It initialises the SDK, keeps
// one banner view, the latest full-screen ad and the SDK's shared rewarded video, shows them
// when asked, requests a replacement after each use, and handles the SDK's events. Every SDK
// event arrives on the SDK's thread and is handed to the main loop; its handler runs there, in
// arrival order, and only while this manager lives.
#include <cstdint>
#include <memory>
#include <string>

#include "core/services/ad_sdk.h"
#include "core/class_wide.h"
#include "core/component.h"
#include "core/ref.h"

namespace bv {

class Admanager final : public Component {
 public:
  static constexpr std::string_view type_name = "Admanager";

  static inline Ref<Admanager> instance;
  std::int32_t videoNumber = 0;
  static inline ClassWide<std::int32_t> counter{0};
  static inline ClassWide<bool> isIntersClosed{false};

  void on_creation() override;
  void before_first_frame() override;

  void requestBaner();
  void showbanner();
  void hidebanner();
  void requestfullscreenad();
  void showfullscreenad();
  bool isFullScrennAdsLoaded() const;
  void Requestrewadad();
  void Showrewardad();

  void HandleOnAdClosed(AdSender sender, AdEventArgs args);
  void HandleOnAdOpened(AdSender sender, AdEventArgs args);
  void HandleOnAdFailedToLoad(AdSender sender, const AdFailedToLoadArgs& args);
  void HandleOnAdLeavingApplication(AdSender sender, AdEventArgs args);
  void HandleRewardBasedVideoFailedToLoad(AdSender sender, const AdFailedToLoadArgs& args);
  void HandleRewardBasedVideoRewarded(AdSender sender,
                                      const Reward& reward);  // admanager_reward.cpp
  void HandleRewardBasedVideoClosed(AdSender sender, AdEventArgs args);
  Routine enabletimer();  // admanager_reward.cpp

  // The three ad handles have no query form: the SDK's own record answers for them.
  template <class Builder>
  static void declare(Builder& c) {
    c.class_value("instance", &instance);
    c.field("videoNumber", &Admanager::videoNumber);
    c.class_value("counter", &counter);
    c.class_value("isIntersClosed", &isIntersClosed);
    c.private_field("appiD", &Admanager::appiD);
    c.private_field("banneriD", &Admanager::banneriD);
    c.private_field("fullscreenid", &Admanager::fullscreenid);
    c.private_field("rewardid", &Admanager::rewardid);
    c.command("requestBaner", &Admanager::requestBaner);
    c.command("showbanner", &Admanager::showbanner);
    c.command("hidebanner", &Admanager::hidebanner);
    c.command("requestfullscreenad", &Admanager::requestfullscreenad);
    c.command("showfullscreenad", &Admanager::showfullscreenad);
    c.command("Requestrewadad", &Admanager::Requestrewadad);
    c.command("Showrewardad", &Admanager::Showrewardad);
  }

 private:
  void bring_song_list_back();

  std::string appiD;
  std::shared_ptr<BannerView> bannerview;
  std::string banneriD;
  std::shared_ptr<FullScreenAd> fullscreenAd;
  std::string fullscreenid;
  std::string rewardid;
  RewardedVideo* rewardad = nullptr;  // the SDK's own, alive for the whole run
};

}  // namespace bv
