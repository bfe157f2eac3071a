/*
 * Asks the host on each draw what the ad network shows, paints it and returns the tap regions;
 * tapped() turns a region's action into a user action for the host. The video clock and the reward
 * flag start afresh when the shown format differs from the last draw's, so playback advances only
 * as frames are drawn.
 */
#include "render/ad_overlay_layer.h"

namespace bv {

AdOverlayLayer::AdOverlayLayer(std::function<AdScreenView()> view,
                               std::function<void(AdUserAction)> act)
    : m_view(std::move(view)), m_act(std::move(act)) {}

TapRegions AdOverlayLayer::draw(OverlayPainter& painter, double now_seconds) {
  const AdScreenView view = m_view();
  if (view.showing != m_showing) {
    m_showing = view.showing;
    m_video_started_at = now_seconds;
    m_reward_earned = false;
  }

  TapRegions banner;
  if (view.banner_visible) banner = draw_banner(painter, view.banner);
  TapRegions full;
  if (view.showing == AdOnScreen::fullscreen) full = draw_fullscreen_ad(painter, {});
  if (view.showing == AdOnScreen::rewarded) {
    const RewardedVideoPlayback playback{now_seconds - m_video_started_at};
    // The flag holds the reward to one per showing, though later frames also find the video
    // finished.
    if (playback.finished() && !m_reward_earned) {
      m_reward_earned = true;
      m_act(AdUserAction::reward);
    }
    full = draw_rewarded_video(painter, playback);
  }

  // The full-screen format lies over the banner, so its regions come first.
  TapRegions regions = full;
  for (const TapRegion& region : banner.all()) regions.add(region.rect, region.action);
  return regions;
}

void AdOverlayLayer::tapped(OverlayAction action) {
  if (action == OverlayAction::close) m_act(AdUserAction::close);
  if (action == OverlayAction::leave_app) m_act(AdUserAction::leave);
}

}  // namespace bv
