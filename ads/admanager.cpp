#include "ads/admanager.h"

#include <type_traits>

#include "ads/ad_handle.h"
#include "ads/songlistlauncher.h"
#include "core/app_settings.h"
#include "core/engine.h"
#include "core/main_loop.h"
#include "core/scene_object.h"

namespace bv {
namespace {

// The SDK raises its events on its own thread. The subscription only copies the manager's Ref
// there and hands the event to the main loop; the handler runs on the main loop, and not at all
// once the manager is gone.
template <class Args>
auto on_main_loop(Admanager& manager, void (Admanager::*handler)(AdSender, Args)) {
  using Data = std::remove_cvref_t<Args>;
  return [loop = &manager.engine().main_loop(), self = ref_to(manager), handler](AdSender sender,
                                                                                 const Data& data) {
    post_to(*loop, self,
            [handler, sender, data](Admanager& receiver) { (receiver.*handler)(sender, data); });
  };
}

}  // namespace

void Admanager::on_creation() {
  const AdSettings& ads = engine().settings().ads;
  appiD = ads.app_id;
  banneriD = ads.banner_unit;
  fullscreenid = ads.fullscreen_unit;
  rewardid = ads.rewarded_unit;

  // Before the registration: a second manager initialises the SDK too, then goes.
  engine().ad_sdk().initialize(appiD);
  register_singleton(instance, *this);  // nothing follows: a second manager is gone here
}

void Admanager::before_first_frame() {
  engine().ad_sdk().initialize(appiD);
  requestBaner();
  requestfullscreenad();
  rewardad = &engine().ad_sdk().rewarded_video();
  // The shared video keeps these for the whole run, beside those of earlier scenes' managers.
  rewardad->failed_to_load.subscribe(
      on_main_loop(*this, &Admanager::HandleRewardBasedVideoFailedToLoad));
  rewardad->rewarded.subscribe(on_main_loop(*this, &Admanager::HandleRewardBasedVideoRewarded));
  rewardad->closed.subscribe(on_main_loop(*this, &Admanager::HandleRewardBasedVideoClosed));
  Requestrewadad();
}

void Admanager::requestBaner() {
  bannerview = engine().ad_sdk().create_banner(banneriD, standard_banner_size, AdPosition::bottom);
  const AdRequest request =
      AdRequestBuilder{}.add_test_device(engine().settings().ads.test_device).build();
  bannerview->load(request);
}

void Admanager::showbanner() {
  ad_handle(*this, bannerview, "bannerview").show();
}

void Admanager::hidebanner() {
  BannerView& banner = ad_handle(*this, bannerview, "bannerview");
  banner.hide();
  banner.destroy();
  requestBaner();
}

void Admanager::requestfullscreenad() {
  fullscreenAd = engine().ad_sdk().create_fullscreen(fullscreenid);
  fullscreenAd->closed.subscribe(on_main_loop(*this, &Admanager::HandleOnAdClosed));
  fullscreenAd->opening.subscribe(on_main_loop(*this, &Admanager::HandleOnAdOpened));
  fullscreenAd->failed_to_load.subscribe(on_main_loop(*this, &Admanager::HandleOnAdFailedToLoad));
  fullscreenAd->leaving_application.subscribe(
      on_main_loop(*this, &Admanager::HandleOnAdLeavingApplication));
  fullscreenAd->load(AdRequestBuilder{}.build());
}

void Admanager::showfullscreenad() {
  if (isFullScrennAdsLoaded()) {
    fullscreenAd->show();
  } else {
    log("full screen ad not loaded");
  }
  requestfullscreenad();
}

bool Admanager::isFullScrennAdsLoaded() const {
  return ad_handle(*this, fullscreenAd, "fullscreenAd").is_loaded();
}

void Admanager::Requestrewadad() {
  ad_handle(*this, rewardad, "rewardad").load(AdRequestBuilder{}.build(), rewardid);
}

void Admanager::Showrewardad() {
  RewardedVideo& video = ad_handle(*this, rewardad, "rewardad");
  if (video.is_loaded()) {
    video.show();
  } else {
    log("rewarded ad not laoded");
  }
}

// Every full-screen ad ever requested reports here, not only the one in fullscreenAd.
void Admanager::HandleOnAdClosed(AdSender /*sender*/, AdEventArgs /*args*/) {
  bring_song_list_back();
}

void Admanager::HandleOnAdOpened(AdSender /*sender*/, AdEventArgs /*args*/) {
  isIntersClosed = false;
}

void Admanager::HandleOnAdFailedToLoad(AdSender /*sender*/, const AdFailedToLoadArgs& /*args*/) {
  bring_song_list_back();
}

void Admanager::HandleOnAdLeavingApplication(AdSender /*sender*/, AdEventArgs /*args*/) {
  bring_song_list_back();
}

void Admanager::HandleRewardBasedVideoFailedToLoad(AdSender /*sender*/,
                                                   const AdFailedToLoadArgs& args) {
  log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
  Requestrewadad();
}

void Admanager::HandleRewardBasedVideoClosed(AdSender /*sender*/, AdEventArgs /*args*/) {
  log("HandleRewardBasedVideoClosed event received");
  Requestrewadad();
}

void Admanager::bring_song_list_back() {
  isIntersClosed = true;
  // Before any song list's first frame, or after it is gone, there is nothing to bring back.
  if (SceneObject* song_list = SongListLauncher::gameObjectVar.get()) song_list->set_active(true);
}

}  // namespace bv
