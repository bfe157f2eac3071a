/*
 * Paints the simulated ad formats from filled rectangles and text, and returns what can be tapped
 * in each. The drawing functions keep no state, so the caller's playback time alone moves the
 * video along. Lengths multiplied by unit scale with the screen, while the card's panel and the
 * video's rows are placed at fractions of its height.
 */
#include "render/ad_overlays.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace bv {
namespace {

constexpr Color backdrop{0x0d, 0x0d, 0x14, 0xff};
constexpr Color card_surface{0xf4, 0xf4, 0xf8, 0xff};
constexpr Color ink{0x1c, 0x1c, 0x24, 0xff};
constexpr Color muted_ink{0x6a, 0x6a, 0x78, 0xff};
constexpr Color link_ink{0x2a, 0x6c, 0xf0, 0xff};
constexpr Color light_ink{0xff, 0xff, 0xff, 0xff};
constexpr Color button_surface{0x30, 0x30, 0x40, 0xff};
constexpr Color track{0x3a, 0x3a, 0x48, 0xff};
constexpr Color progress{0x4c, 0xd9, 0x64, 0xff};
constexpr Color reward_ink{0xf5, 0xc5, 0x42, 0xff};

// The "Close" pill at the top right, as full-screen formats put it.
ScreenRect draw_close_button(OverlayPainter& painter) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  // With 1080 pixels across and 3 pixels a unit, the button runs from x 768 to 1032, which leaves
  // 16 units free at the right edge.
  const ScreenRect button{static_cast<float>(screen.width) - 104.0f * unit, 24.0f * unit,
                          88.0f * unit, 40.0f * unit};
  painter.fill_rect(button, button_surface);
  painter.draw_text("Close", 16.0f * unit, light_ink, button, TextAlign::center);
  return button;
}

}  // namespace

TapRegions draw_banner(OverlayPainter& painter, const BannerAd& banner) {
  const float unit = pixels_per_unit(painter.screen());
  const ScreenRect area = banner_rect(painter.screen(), banner);
  painter.fill_rect(area, card_surface);
  // Half of the height left over goes above the badge: in a banner 150 pixels high at 3 pixels a
  // unit, (150 - 54) / 2 = 48.
  const ScreenRect badge{area.x + 8.0f * unit, area.y + (area.height - 18.0f * unit) / 2.0f,
                         26.0f * unit, 18.0f * unit};
  painter.fill_rect(badge, reward_ink);
  painter.draw_text("Ad", 11.0f * unit, ink, badge, TextAlign::center);
  painter.draw_text("Simulated banner", 15.0f * unit, ink, area, TextAlign::center);
  TapRegions regions;
  regions.add(area, OverlayAction::block);
  return regions;
}

TapRegions draw_fullscreen_ad(OverlayPainter& painter, const FullScreenAdCard& card) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  const ScreenRect everything = ScreenRect::whole(screen);
  painter.fill_rect(everything, backdrop);

  // Spans 22% to 72% of the screen's height, with 24 units free on either side.
  const ScreenRect panel{24.0f * unit, static_cast<float>(screen.height) * 0.22f,
                         static_cast<float>(screen.width) - 48.0f * unit,
                         static_cast<float>(screen.height) * 0.5f};
  painter.fill_rect(panel, card_surface);
  const ScreenRect title{panel.x, panel.y + 40.0f * unit, panel.width, 40.0f * unit};
  painter.draw_text(card.title, 26.0f * unit, ink, title, TextAlign::center);
  const ScreenRect body{panel.x, title.y + 56.0f * unit, panel.width, 24.0f * unit};
  painter.draw_text("A full-screen ad of the simulated network", 14.0f * unit, muted_ink, body,
                    TextAlign::center);
  // Centred across the panel, with its bottom edge 88 - 48 = 40 units above the panel's.
  const ScreenRect visit{panel.x + (panel.width - 160.0f * unit) / 2.0f,
                         panel.y + panel.height - 88.0f * unit, 160.0f * unit, 48.0f * unit};
  painter.draw_text("Visit site", 18.0f * unit, link_ink, visit, TextAlign::center);
  painter.fill_rect(
      {visit.x + 24.0f * unit, visit.y + 36.0f * unit, visit.width - 48.0f * unit, 2.0f * unit},
      link_ink);
  const ScreenRect close = draw_close_button(painter);

  TapRegions regions;
  // Earlier regions come first, so the whole screen has to stay behind both buttons; added ahead
  // of them it would take their taps.
  regions.add(close, OverlayAction::close);
  regions.add(visit, OverlayAction::leave_app);
  regions.add(everything, OverlayAction::block);
  return regions;
}

TapRegions draw_rewarded_video(OverlayPainter& painter, const RewardedVideoPlayback& playback) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  const ScreenRect everything = ScreenRect::whole(screen);
  painter.fill_rect(everything, Color{0x00, 0x00, 0x00, 0xff});
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  const ScreenRect title{0.0f, height * 0.36f, width, 40.0f * unit};
  painter.draw_text("Rewarded video", 24.0f * unit, light_ink, title, TextAlign::center);

  TapRegions regions;
  if (!playback.finished()) {
    const ScreenRect bar{32.0f * unit, height * 0.5f, width - 64.0f * unit, 8.0f * unit};
    // At 2 of 5 seconds the fraction is 0.4, so 355.2 of an 888-pixel track are filled. The clamp
    // keeps the fill inside the track even for a negative time.
    const double fraction =
        std::clamp(playback.elapsed_seconds / playback.length_seconds, 0.0, 1.0);
    painter.fill_rect(bar, track);
    painter.fill_rect({bar.x, bar.y, bar.width * static_cast<float>(fraction), bar.height},
                      progress);
    // "3 s": whole seconds left, rounded up, built without allocating.
    std::array<char, 24> text{};
    // With 2.2 of 5 seconds played, 2.8 remain and the text says 3; rounding up keeps it from
    // showing 0 while the video still runs.
    const double left =
        std::ceil(std::max(0.0, playback.length_seconds - playback.elapsed_seconds));
    // The last two characters are held back for the space and the s, so the writes through end
    // below stay inside the array.
    auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size() - 2, static_cast<long long>(left));
    if (error == std::errc{}) {
      *end++ = ' ';
      *end++ = 's';
      const ScreenRect seconds{0.0f, bar.y + 24.0f * unit, width, 24.0f * unit};
      painter.draw_text({text.data(), static_cast<std::size_t>(end - text.data())}, 16.0f * unit,
                        muted_ink, seconds, TextAlign::center);
    }
  } else {
    const ScreenRect earned{0.0f, height * 0.5f, width, 40.0f * unit};
    painter.draw_text("Reward earned", 26.0f * unit, reward_ink, earned, TextAlign::center);
    // The close region is added in this branch alone; while the video plays, the block over the
    // whole screen is the only region returned.
    regions.add(draw_close_button(painter), OverlayAction::close);
  }
  regions.add(everything, OverlayAction::block);
  return regions;
}

}  // namespace bv
