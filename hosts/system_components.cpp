/*
 * Adds the app's unlock, ads, music, screens and share components to one registry, through each
 * module's own registration function.
 */
#include "hosts/system_components.h"

#include "ads/register_ads.h"
#include "music/register_music.h"
#include "screens/register_screens.h"
#include "share/register_share.h"
#include "unlock/register_unlock.h"

namespace bv {

void register_system_components(Registry& registry) {
  register_unlock(registry);
  register_ads(registry);
  register_music(registry);
  register_screens(registry);
  register_share(registry);
}

}  // namespace bv
