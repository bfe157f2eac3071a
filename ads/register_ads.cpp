/*
 * Enters the ad components' classes in the registry, singly or as a type list.
 */
#include "ads/register_ads.h"

#include "ads/admanager.h"
#include "ads/lauchpaddynamic.h"
#include "ads/mainlist.h"
#include "ads/playlists.h"
#include "ads/playvideo.h"
#include "ads/songlistlauncher.h"
#include "core/registry.h"

namespace bv {

void register_ads(Registry& registry) {
  add_all(registry, TypeList<Admanager, SongListLauncher, LauchpadDynamic, MainList>{});
  registry.add<playvideo>();  // the watch-video commands
  // The list itself stands in playlists.h, beside the template.
  add_all(registry, Playlists{});
}

}  // namespace bv
