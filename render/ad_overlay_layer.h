#pragma once
// AdOverlayLayer: the ad network's overlay in the window, built on plain descriptions so the
// renderer knows nothing of the network. The host gives it a view of what the network shows and
// a way to act as the user; the layer draws the banner under any full-screen format, plays a
// rewarded video for its 5 seconds of frame time from the first frame it is drawn, earns the
// reward once when it finishes, and turns taps into closing or leaving. Main loop only.
#include <functional>

#include "core/services/ad_on_screen.h"
#include "render/ad_overlays.h"

namespace bv {

struct AdScreenView {
  bool banner_visible = false;
  BannerAd banner;
  AdOnScreen showing = AdOnScreen::none;  // the format the user sees and acts on
};

enum class AdUserAction { reward, close, leave };

class AdOverlayLayer final : public OverlayLayer {
 public:
  AdOverlayLayer(std::function<AdScreenView()> view, std::function<void(AdUserAction)> act);

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction action) override;
  std::string_view name() const override { return "the ad on screen"; }

 private:
  std::function<AdScreenView()> m_view;
  std::function<void(AdUserAction)> m_act;
  AdOnScreen m_showing = AdOnScreen::none;
  double m_video_started_at = 0.0;
  bool m_reward_earned = false;
};

}  // namespace bv
