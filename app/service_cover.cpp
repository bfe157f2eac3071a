/*
 * Asks the share service first and the ad network second and returns at the first thing found, so
 * the order of the checks decides which name is given when several are up.
 */
#include "app/service_cover.h"

#include "engine/banner_geometry.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {

std::optional<std::string> service_cover(const SimAdNetwork* network, const SimShareService* share,
                                         ScreenSize screen, Vec2 point) {
  if (share != nullptr && share->prompt_on_screen()) return "the rating prompt on screen";
  if (share != nullptr && share->sheet_on_screen()) return "the share sheet on screen";
  if (network == nullptr) return std::nullopt;
  const AdScreenGlance ads = network->glance();
  if (ads.showing == AdOnScreen::rewarded) return "the rewarded video on screen";
  if (ads.showing != AdOnScreen::none) return "the full-screen ad on screen";
  const BannerAd banner{ads.banner_size.width, ads.banner_size.height};
  // The banner alone depends on the point: a visible one elsewhere on the screen yields nothing.
  if (ads.banner_visible() && banner_rect(screen, banner).contains(point)) return "the banner ad";
  return std::nullopt;
}

}  // namespace bv
