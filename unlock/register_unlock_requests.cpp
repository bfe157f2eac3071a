/*
 * Adds playvideo, then the classes listed in Playlists, to the registry.
 */
#include "platform/registry.h"
#include "unlock/playlists.h"
#include "unlock/playvideo.h"

namespace bv {

void register_unlock_requests(Registry& registry) {
  registry.add<playvideo>();
  add_all(registry, Playlists{});
}

}  // namespace bv
