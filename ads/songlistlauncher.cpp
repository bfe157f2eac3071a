#include "ads/songlistlauncher.h"

#include <cstdint>

#include "ads/admanager.h"
#include "ads/cadence.h"

namespace bv {

void SongListLauncher::before_first_frame() {
  gameObjectVar = ref_to(object());
}

void SongListLauncher::backHome() {
  const std::int32_t count = Admanager::counter;
  if (count != 2) {
    Admanager::counter = count + 1;
    object().set_active(true);
    return;
  }
  log(cadence_line(count));
  // Asked before the show: a shown ad is no longer loaded.
  const bool ad_was_loaded = Admanager::instance->isFullScrennAdsLoaded();
  Admanager::instance->showfullscreenad();
  Admanager::counter = 0;
  // A shown ad covers the screen; the manager brings the list back when the ad goes away.
  if (!ad_was_loaded) object().set_active(true);
}

}  // namespace bv
