#pragma once
// The simulated ad network's drawings: the banner, the full-screen ad card and the rewarded
// video. Each takes a plain description of what is on screen and returns the tap regions of what
// it drew. Sizes are in density-independent units of a phone 360 units wide, so a 1080-pixel
// screen has 3 pixels a unit and the 320x50 banner is 960x150 pixels. Main loop only.
#include <string_view>

#include "engine/banner_geometry.h"
#include "render/overlay_painter.h"

namespace bv {

inline constexpr double rewarded_video_seconds = 5.0;

struct FullScreenAdCard {
  std::string_view title = "Sponsored";
};

struct RewardedVideoPlayback {
  double elapsed_seconds = 0.0;
  double length_seconds = rewarded_video_seconds;
  bool finished() const { return elapsed_seconds >= length_seconds; }
};

TapRegions draw_banner(OverlayPainter& painter, const BannerAd& banner);

// A card over the whole screen: "Close" closes it, "Visit site" leaves the app; the rest blocks.
TapRegions draw_fullscreen_ad(OverlayPainter& painter, const FullScreenAdCard& card);

// While it plays: a progress bar and the seconds left, and no way out; once finished, "Reward
// earned" and a "Close" button. The whole screen blocks.
TapRegions draw_rewarded_video(OverlayPainter& painter, const RewardedVideoPlayback& playback);

}  // namespace bv
