/*
 * Passes a press on to the ad manager's rewarded video, or just logs it.
 */
#include "ads/playlists.h"

#include "ads/admanager.h"
#include "ads/playvideo.h"

namespace bv {

template <FixedName Name>
void Playlist<Name>::Play_video() {
  Admanager::instance->Showrewardad();
  log(video_show_line);
}

template <FixedName Name>
void Playlist<Name>::Play_video1() {
  log(video_show_line);
}

// The bodies live here, so other files link against these instantiations.
template class Playlist<"Playlist1">;
template class Playlist<"playlist2">;
template class Playlist<"playlist3">;

}  // namespace bv
